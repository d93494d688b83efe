#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each one for a bounded time, seeded with
# the shipped resources. Exits non-zero when a fuzzer finds a crash (the input is kept in
# build/fuzz/artifacts/). FUZZ_SECONDS sets the time per fuzzer (default 30), FUZZ_BUILD_DIR the build
# folder.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_PER_FUZZER=${FUZZ_SECONDS:-30}
JOBS=${JOBS:-$(nproc)}
dir=${FUZZ_BUILD_DIR:-build/fuzz}
resources=resources

# Line tables are all a crash report needs, and compile faster than full debug information.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
  -DLANEHOLD_FUZZ=ON -DLANEHOLD_TESTS=OFF -DLANEHOLD_BENCH=OFF >/dev/null

fuzzers=()
for src in fuzz/fuzz_*.cpp; do
  fuzzers+=("$(basename "$src" .cpp)")
done
cmake --build "$dir" -j "$JOBS" --target "${fuzzers[@]}"

# Seed corpora, rebuilt from the resources at every run so that they follow the shipped data.
seeds="$dir/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/fuzz_tables" "$seeds/fuzz_text" "$seeds/fuzz_cloud_blob" "$dir/artifacts"

# A table seed is one byte with the table id followed by the file's text.
table_names=(UnitTableData WorldTableData StageTableData WaveTableData BaseTableData RechargeTableData
             SkillTableData PriceTableData UnlockTableData DifficultyTableData EndlessDifficultyTableData
             BonusAbilityTableData DairyBonusTableData CoinJewelShopTableData)
add_table_seed() {  # id file
  [[ -f "$2" ]] || return 0
  { printf "\\$(printf '%03o' "$1")"; cat "$2"; } > "$seeds/fuzz_tables/$1_$(basename "$2" .json)"
}
for id in "${!table_names[@]}"; do
  name=${table_names[$id]}
  if [[ $name == WaveTableData ]]; then
    for part in 0 1 2 3 4; do add_table_seed "$id" "$resources/JsonData/$name$part.json"; done
  else
    add_table_seed "$id" "$resources/JsonData/$name.json"
  fi
done
# Id 15 drives the player-data readers with a stored unit.
printf '\017{"UnitName":"PEASANT","UnitLv":"2","BonusAbility":"NONE","BonusAbilityLock":0}' \
  > "$seeds/fuzz_tables/15_unit"
printf '\017{"UnitName":"GUARD","UnitLv":30,"BonusAbility":["ATK_UP_1","NONE","SHOCK_2"],"BonusAbilityLock":[true,false,"True"]}' \
  > "$seeds/fuzz_tables/15_unit_array"

for file in "$resources"/LocalTxt/*/TextData.json; do
  [[ -f "$file" ]] || continue
  cp "$file" "$seeds/fuzz_text/$(basename "$(dirname "$file")")"
done

# The quick JSON reader starts from shipped files of each kind: tables, a language, a sheet's outline.
mkdir -p "$seeds/fuzz_quick_json"
for file in "$resources/JsonData/UnitTableData.json" "$resources/JsonData/WaveTableData0.json" \
            "$resources/LocalTxt/ja/TextData.json" "$resources/Effect/Anim/Whirlwind.json" \
            "$resources/MultipleSprite/UiBattle/UiBattle.json"; do
  if [[ -f "$file" ]]; then
    cp "$file" "$seeds/fuzz_quick_json/$(basename "$(dirname "$file")")_$(basename "$file")"
  fi
done

# Cloud backup seeds: the smallest string record, and a new player's record with a two-byte length.
printf 'AAEAAAD/////AQAAAAAAAAAGAQAAAARBOnt9Cw==' > "$seeds/fuzz_cloud_blob/small"
python3 - "$seeds/fuzz_cloud_blob/player" <<'PY'
import base64, struct, sys
text = ('LH_GameData:{"UserInfo":{"StageList":[0,0,0],"BaseLev":1,"RechargeLev":1,"BestScore":[0,0,0],'
        '"UnlockUnitList":["PEASANT"],"UnlockSkillList":["WHIRLWIND"],"DairyBonusIndex":0},'
        '"UserGoods":{"MoneyList":{"1":0,"2":200}},"StageStarNum":{},'
        '"UnitList":[{"UnitName":"PEASANT","UnitLv":1,"BonusAbility":"NONE","BonusAbilityLock":0}],'
        '"SkillList":[{"SkillName":"WHIRLWIND","SkillLv":1}],'
        '"PartyUnitList":["PEASANT","NONE","NONE","NONE","NONE","NONE"],'
        '"SelectedSkillList":["WHIRLWIND","NONE"],"SaveCloudDate":"2027-01-01","Name":"Île 城"}').encode()
n, prefix = len(text), b''
while True:
    prefix += bytes([(n & 0x7f) | (0x80 if n >> 7 else 0)])
    n >>= 7
    if not n:
        break
record = b'\x00' + struct.pack('<iiii', 1, -1, 1, 0) + b'\x06' + struct.pack('<i', 1) + prefix + text + b'\x0b'
open(sys.argv[1], 'wb').write(base64.b64encode(record))
PY

status=0
for fuzzer in "${fuzzers[@]}"; do
  corpus="$dir/corpus/$fuzzer"
  mkdir -p "$corpus" "$seeds/$fuzzer"
  echo "== $fuzzer: ${SECONDS_PER_FUZZER}s"
  if ! "$dir/fuzz/$fuzzer" -max_total_time="$SECONDS_PER_FUZZER" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$dir/artifacts/$fuzzer-" "$corpus" "$seeds/$fuzzer"; then
    echo "== $fuzzer found a crash: see $dir/artifacts/" >&2
    status=1
  fi
done
exit $status
