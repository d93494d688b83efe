/*
 * Plays the part of a game service on the local machine: it checks reports against loaded
 * definitions and keeps unlocked achievements, partial progress and best runs as JSON objects, one
 * key for each kind. ReportProgress and ReportScore only queue work; Pump later checks the id,
 * writes the result and calls the answer. The reading methods parse the stored JSON afresh on each
 * call, so they see a report only after it has been pumped. Data lives in the attached store, or
 * in memory when there is none. Definitions must be set before the pump that handles a report.
 */
#include "services/LocalGameCenter.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// Each achievement needs a name and a description in every one of these, so adding a language here
// makes definitions without it fail to load.
constexpr std::array<const char*, 15> kLanguages = {"de",    "en", "es", "fr", "id", "it",    "ja",   "ko",
                                                    "pt_br", "ru", "th", "tr", "vi", "zh_cn", "zh_tw"};
constexpr std::array<const char*, 3> kDifficulties = {"NORMAL", "HARD", "HELL"};

}  // namespace

LocalGameCenter& LocalGameCenter::Instance() {
    static LocalGameCenter center;
    return center;
}

// Assigns over the one instance instead of replacing it, so references already taken from
// Instance() stay valid. Reports still queued are dropped unanswered.
void LocalGameCenter::ResetForTests() {
    Instance() = LocalGameCenter();
}

void LocalGameCenter::LoadDefinitions() {
    const Json settings = engine::Resources::Instance().LoadJson(kSettingsPath);
    SetDefinitions(settings, kSettingsPath);
}

// Builds both lists in local vectors and stores them only after the last check, so a throw leaves
// the earlier definitions in force. Success invalidates pointers that FindAchievement and
// FindLeaderboard returned before.
void LocalGameCenter::SetDefinitions(const Json& settings, std::string_view source) {
    // Only builds the error; the `throw` stays at each check, where the reader can see that
    // control leaves.
    const auto fail = [source](const std::string& message) {
        return engine::ResourceError(std::string(source), {}, std::string(source) + ": " + message);
    };
    if (!settings.is_object() || !settings.contains("achievements") || !settings["achievements"].is_array() ||
        !settings.contains("leaderboards") || !settings["leaderboards"].is_array())
        throw fail("expected an object with the arrays \"achievements\" and \"leaderboards\"");
    std::vector<Achievement> achievements;
    for (std::size_t i = 0; i < settings["achievements"].size(); ++i) {
        const Json& item = settings["achievements"][i];
        const std::string where = "achievements[" + std::to_string(i) + "]";
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string() ||
            item["id"].get<std::string>().empty())
            throw fail(where + ": needs a text \"id\"");
        Achievement achievement{item["id"].get<std::string>(), {}, {}};
        // Looks only at the entries accepted so far, so the second of two equal ids is the one the
        // message names.
        if (std::any_of(achievements.begin(), achievements.end(),
                        [&](const Achievement& a) { return a.id == achievement.id; }))
            throw fail(where + ": the id \"" + achievement.id + "\" is defined twice");
        for (const char* member : {"name", "description"}) {
            const auto texts = item.find(member);
            if (texts == item.end() || !texts->is_object())
                throw fail(where + " (" + achievement.id + "): needs \"" + member + "\" by language");
            auto& out = std::string_view(member) == "name" ? achievement.name : achievement.description;
            for (const char* language : kLanguages) {
                const auto text = texts->find(language);
                if (text == texts->end() || !text->is_string() || text->get<std::string>().empty())
                    throw fail(where + " (" + achievement.id + "): \"" + member + "\" has no text for \"" +
                               language + "\"");
                out[language] = text->get<std::string>();
            }
        }
        achievements.push_back(std::move(achievement));
    }
    std::vector<Leaderboard> boards;
    for (std::size_t i = 0; i < settings["leaderboards"].size(); ++i) {
        const Json& item = settings["leaderboards"][i];
        const std::string where = "leaderboards[" + std::to_string(i) + "]";
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string() ||
            !item.contains("difficulty") || !item["difficulty"].is_string())
            throw fail(where + ": needs a text \"id\" and a \"difficulty\"");
        // 10 is the number of runs kept when the definition has no "keep".
        Leaderboard board{item["id"].get<std::string>(), item["difficulty"].get<std::string>(), 10};
        if (std::find(kDifficulties.begin(), kDifficulties.end(), board.difficulty) == kDifficulties.end())
            throw fail(where + ": difficulty \"" + board.difficulty + "\" is not NORMAL, HARD or HELL");
        if (item.contains("keep")) {
            // The type is tested before the conversion: a negative number or a fraction is refused
            // here and never turned into a count.
            if (!item["keep"].is_number_unsigned() || item["keep"].get<std::size_t>() == 0 ||
                item["keep"].get<std::size_t>() > 100)
                throw fail(where + ": \"keep\" must be a count from 1 to 100");
            board.keep = item["keep"].get<std::size_t>();
        }
        if (std::any_of(boards.begin(), boards.end(), [&](const Leaderboard& b) { return b.id == board.id; }))
            throw fail(where + ": the id \"" + board.id + "\" is defined twice");
        boards.push_back(std::move(board));
    }
    m_Achievements = std::move(achievements);
    m_Leaderboards = std::move(boards);
}

// Keeps only the pointer, so the store must live for as long as it is attached. Null goes back to
// memory. Nothing is copied between the two, so results recorded before the switch are no longer
// seen after it.
void LocalGameCenter::Attach(engine::KeyValueStore* store) {
    m_pStore = store;
}

// The pointer leads into the definitions and lasts until they are next replaced; an unknown id
// gives null.
const LocalGameCenter::Achievement* LocalGameCenter::FindAchievement(std::string_view id) const {
    for (const Achievement& a : m_Achievements)
        if (a.id == id) return &a;
    return nullptr;
}

const LocalGameCenter::Leaderboard* LocalGameCenter::FindLeaderboard(std::string_view id) const {
    for (const Leaderboard& b : m_Leaderboards)
        if (b.id == id) return &b;
    return nullptr;
}

// Returns an object in every case, so callers can look up members without testing the type. A key
// that was never written counts as empty, without a warning.
LocalGameCenter::Json LocalGameCenter::Read(const char* key) const {
    Json value;
    if (m_pStore != nullptr) {
        // With exceptions turned off, broken text gives a discarded value, which is neither an
        // object nor null and so reaches the warning below. The damaged text stays in the store
        // until the next Write to that key replaces it.
        value = Json::parse(m_pStore->GetString(key, "{}"), nullptr, false);
    } else if (const auto found = m_Memory.find(key); found != m_Memory.end()) {
        value = found->second;
    }
    if (!value.is_object()) {
        if (!value.is_null())
            engine::Log::Warning(std::string("\"") + key + "\" is damaged; it starts again empty");
        value = Json::object();
    }
    return value;
}

// Replaces everything under the key, so callers read the whole object, change their part and write
// it all back. The reports catch what this throws and answer false.
void LocalGameCenter::Write(const char* key, const Json& value) {
    if (m_pStore != nullptr) {
        m_pStore->SetString(key, value.dump());
    } else {
        m_Memory[key] = value;
    }
}

void LocalGameCenter::ReportProgress(std::string_view achievement, double percent, Answer answer) {
    // The id is copied because the caller's view may be gone by the time Pump runs this.
    m_Answers.push_back([this, id = std::string(achievement), percent, answer = std::move(answer)] {
        bool ok = FindAchievement(id) != nullptr;
        if (!ok) engine::Log::Warning("game service: no achievement \"" + id + "\"");
        if (ok && percent >= 100.0) {
            Json unlocked = Read(kAchievementsKey);
            // The first unlock's date is kept; a repeated report writes nothing and still answers
            // true.
            if (!unlocked.contains(id)) {
                unlocked[id] = engine::Platform::Instance().Now().ToString();
                try {
                    Write(kAchievementsKey, unlocked);
                } catch (const std::exception& e) {
                    engine::Log::Warning(std::string("game service: ") + e.what());
                    ok = false;
                }
            }
        } else if (ok && percent > 0.0) {
            // Progress only grows, and an unlocked achievement has none left to show.
            Json progress = Read(kProgressKey);
            // A stored value that is not a number counts as 0. With 40 stored, a report of 30
            // changes nothing and one of 55 replaces it.
            const double before =
                progress.contains(id) && progress[id].is_number() ? progress[id].get<double>() : 0.0;
            if (percent > before && !Read(kAchievementsKey).contains(id)) {
                progress[id] = percent;
                try {
                    Write(kProgressKey, progress);
                } catch (const std::exception& e) {
                    engine::Log::Warning(std::string("game service: ") + e.what());
                    ok = false;
                }
            }
        }
        if (answer) answer(ok);
    });
}

// Queues a run for the board. The answer tells whether the board exists and the write succeeded,
// not whether the score was good enough to stay on it.
void LocalGameCenter::ReportScore(std::string_view leaderboard, std::int64_t score, Answer answer) {
    m_Answers.push_back([this, id = std::string(leaderboard), score, answer = std::move(answer)] {
        const Leaderboard* board = FindLeaderboard(id);
        bool ok = board != nullptr;
        if (!ok) engine::Log::Warning("game service: no leaderboard \"" + id + "\"");
        if (ok) {
            // Board leaves out entries it cannot read, so writing the list back also clears those
            // away.
            std::vector<Run> runs = Board(id);
            runs.push_back({score, engine::Platform::Instance().Now()});
            // The new run is added last and the sort is stable, so it ranks behind older runs of
            // the same score. With keep 3 and 90, 70, 50 stored, a new 70 gives 90, 70, 70, 50 and
            // the 50 is cut; a new 50 would itself be cut.
            std::stable_sort(runs.begin(), runs.end(),
                             [](const Run& a, const Run& b) { return a.score > b.score; });
            if (runs.size() > board->keep) runs.resize(board->keep);
            // The whole object is read again so that the other boards' lists survive the write.
            Json boards = Read(kLeaderboardsKey);
            Json list = Json::array();
            for (const Run& run : runs) list.push_back({{"score", run.score}, {"date", run.date.ToString()}});
            boards[id] = std::move(list);
            try {
                Write(kLeaderboardsKey, boards);
            } catch (const std::exception& e) {
                engine::Log::Warning(std::string("game service: ") + e.what());
                ok = false;
            }
        }
        if (answer) answer(ok);
    });
}

void LocalGameCenter::Pump() {
    // Most frames have nothing to answer; they must not allocate (an empty deque does).
    if (m_Answers.empty()) return;
    // Answers may report again; those wait for the next pump, as a service's would.
    std::deque<std::function<void()>> due;
    // Running from a local queue keeps the loop valid: a report made inside an answer appends to
    // m_Answers, which would invalidate the iterators if the loop walked that deque. Reports are
    // handled in the order they were made.
    due.swap(m_Answers);
    for (auto& answer : due) answer();
}

// Leaves out an achievement whose stored date cannot be parsed; UnlockedWithDates keeps it.
std::map<std::string, engine::DateTime> LocalGameCenter::Unlocked() const {
    std::map<std::string, engine::DateTime> unlocked;
    // Held in a named variable because items() only refers to the object; a temporary could be
    // gone while the loop still runs.
    const Json stored = Read(kAchievementsKey);
    for (const auto& [id, date] : stored.items()) {
        const auto parsed =
            date.is_string() ? engine::DateTime::Parse(date.get<std::string>()) : std::nullopt;
        if (parsed) unlocked[id] = *parsed;
    }
    return unlocked;
}

// Lists every unlocked id, with an empty date where the stored one is not text or does not parse,
// so an unlock is not lost from view over its date.
std::map<std::string, std::optional<engine::DateTime>> LocalGameCenter::UnlockedWithDates() const {
    std::map<std::string, std::optional<engine::DateTime>> unlocked;
    const Json stored = Read(kAchievementsKey);
    for (const auto& [id, date] : stored.items())
        unlocked[id] = date.is_string() ? engine::DateTime::Parse(date.get<std::string>()) : std::nullopt;
    return unlocked;
}

std::map<std::string, double> LocalGameCenter::Progress() const {
    std::map<std::string, double> progress;
    const Json unlocked = Read(kAchievementsKey);
    const Json stored = Read(kProgressKey);
    for (const auto& [id, percent] : stored.items()) {
        // ReportProgress leaves the old percentage in place when an achievement unlocks, so it is
        // filtered out here.
        if (!percent.is_number() || unlocked.contains(id)) continue;
        const double value = percent.get<double>();
        if (value > 0.0 && value < 100.0) progress[id] = value;
    }
    return progress;
}

// Gives the runs in stored order, which ReportScore has made best first. The id is not checked
// against the definitions; a board with nothing stored gives an empty list.
std::vector<LocalGameCenter::Run> LocalGameCenter::Board(std::string_view leaderboard) const {
    std::vector<Run> runs;
    const Json boards = Read(kLeaderboardsKey);
    const auto found = boards.find(std::string(leaderboard));
    if (found == boards.end() || !found->is_array()) return runs;
    for (const Json& item : *found) {
        // One bad entry is skipped and does not cost the rest of the board.
        if (!item.is_object() || !item.contains("score") || !item["score"].is_number_integer()) continue;
        const auto date = engine::DateTime::Parse(item.value("date", ""));
        if (date) runs.push_back({item["score"].get<std::int64_t>(), *date});
    }
    return runs;
}
