/*
 * Checks how resource names become files under a root folder, and how text and JSON are read from
 * them. The fixture points the process-wide AppPaths singleton at a temporary folder, the tests
 * put files there with Write, and Resources then resolves names against that root. Failures are
 * expected as ResourceError values carrying the resource path, the file path and, for broken JSON,
 * a line and column. Since the root is shared state, it is set before and reset after each test.
 */
#include "engine/core/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/AppPaths.h"

namespace {

using engine::AppPaths;
using engine::ResourceError;
using engine::Resources;

// A throw-away resource root with a few files in it.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id plus test name gives each test its own folder, so test processes running side
        // by side do not delete each other's files.
        root = std::filesystem::temp_directory_path() /
               ("lanehold-resources-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an aborted run with the same process id would otherwise make a missing file
        // seem present.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "JsonData");
        AppPaths::Instance().SetResourceRoot(root);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        // The singleton outlives the fixture; without the reset, later tests in this process would
        // still use the deleted folder.
        AppPaths::ResetForTests();
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the test reads them. Binary mode keeps newlines as given, which the column checks
        // rely on.
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // The ResourceError thrown by `action`, or a failure.
    template <typename F>
    static ResourceError ErrorOf(F&& action) {
        // Only ResourceError is caught; another exception type goes through to GoogleTest and
        // fails the test there.
        try {
            action();
        } catch (const ResourceError& e) {
            return e;
        }
        // This failure does not end the test: the caller goes on with an empty error, so its own
        // checks usually fail too.
        ADD_FAILURE() << "no ResourceError";
        return ResourceError("", {}, "");
    }

    std::filesystem::path root;
};

TEST_F(ResourcesTest, MapsResourcePathsUnderTheRoot) {
    EXPECT_EQ(Resources::Instance().FullPath("JsonData/UnitTableData"), root / "JsonData/UnitTableData.json");
    EXPECT_EQ(Resources::Instance().FullPath("Sounds/hit", ".snd"), root / "Sounds/hit.snd");
    EXPECT_EQ(Resources::Instance().FullPath("Settings/StorageKeys.json", ""),
              root / "Settings/StorageKeys.json");
    // The root is read at every call.
    AppPaths::Instance().SetResourceRoot("/elsewhere");
    EXPECT_EQ(Resources::Instance().FullPath("a/b"), std::filesystem::path("/elsewhere/a/b.json"));
}

TEST_F(ResourcesTest, RejectsPathsThatLeaveTheRoot) {
    // An absolute name matters because joining it to the root with operator/ would replace the
    // root. The backslash case matters because POSIX paths treat a backslash as an ordinary
    // character, so splitting on slashes alone would miss the "..".
    for (const char* bad : {"../secret", "JsonData/../../x", "/etc/passwd", "", "..", "a\\..\\b"}) {
        const ResourceError error = ErrorOf([&] { Resources::Instance().FullPath(bad); });
        EXPECT_EQ(error.Path(), bad);
        // The name is refused before it maps to a file, so there is no file path to report.
        EXPECT_TRUE(error.FilePath().empty());
        EXPECT_THROW(Resources::Instance().Exists(bad), ResourceError) << bad;
        EXPECT_THROW(Resources::Instance().ReadText(bad), ResourceError) << bad;
    }
    // A name that merely contains dots is fine.
    EXPECT_NO_THROW(Resources::Instance().FullPath("JsonData/..hidden..name"));
}

TEST_F(ResourcesTest, ReadsTextAndReportsExistence) {
    Write("JsonData/Note.txt", "line one\nline two\n");
    EXPECT_TRUE(Resources::Instance().Exists("JsonData/Note", ".txt"));
    EXPECT_FALSE(Resources::Instance().Exists("JsonData/Note"));
    EXPECT_FALSE(Resources::Instance().Exists("JsonData", ""));  // a folder is not a resource
    EXPECT_EQ(Resources::Instance().ReadText("JsonData/Note", ".txt"), "line one\nline two\n");
}

TEST_F(ResourcesTest, MissingResourceNamesPathAndFile) {
    const ResourceError error = ErrorOf([] { Resources::Instance().LoadJson("JsonData/UnitTableData"); });
    EXPECT_EQ(error.Path(), "JsonData/UnitTableData");
    EXPECT_EQ(error.FilePath(), root / "JsonData/UnitTableData.json");
    const std::string message = error.what();
    EXPECT_NE(message.find("'JsonData/UnitTableData'"), std::string::npos) << message;
    EXPECT_NE(message.find((root / "JsonData/UnitTableData.json").string()), std::string::npos) << message;
    EXPECT_NE(message.find("not found"), std::string::npos) << message;

    // Linux can open a folder for reading, so a successful open alone does not prove that there is
    // a file.
    EXPECT_THROW(Resources::Instance().ReadText("JsonData", ""), ResourceError);
}

TEST_F(ResourcesTest, LoadJsonKeepsMemberOrder) {
    Write("JsonData/Order.json", R"({"zeta": 1, "alpha": [1, 2], "mid": {"b": true, "a": null}})");
    const nlohmann::ordered_json json = Resources::Instance().LoadJson("JsonData/Order");
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    // A plain nlohmann::json would sort the keys to alpha, mid, zeta.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(json["mid"].begin().key(), "b");
    EXPECT_EQ(json["alpha"][1], 2);

    // Files saved by some editors start with a UTF-8 byte order mark.
    Write("JsonData/Bom.json", "\xEF\xBB\xBF{\"a\": 1}");
    EXPECT_EQ(Resources::Instance().LoadJson("JsonData/Bom")["a"], 1);
}

TEST_F(ResourcesTest, MalformedJsonNamesLineAndColumn) {
    struct Case {
        const char* text;
        std::size_t line;
        std::size_t column;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", 3, 11},  // the parser stops at the byte after "tru"
        {"[1, 2,, 3]", 1, 7},
        {"{\"a\": 1}\n\nx", 3, 1},
        {"{\"a\": [1, 2", 1, 12},  // ended too early: just after the last byte
        {"", 1, 1},
    };
    for (const Case& c : cases) {
        Write("JsonData/Bad.json", c.text);
        const ResourceError error = ErrorOf([] { Resources::Instance().LoadJson("JsonData/Bad"); });
        const std::string message = error.what();
        const std::string where = "line " + std::to_string(c.line) + ", column " + std::to_string(c.column);
        EXPECT_NE(message.find(where), std::string::npos) << "text " << c.text << ": " << message;
        EXPECT_NE(message.find("'JsonData/Bad'"), std::string::npos) << message;
        EXPECT_EQ(error.Path(), "JsonData/Bad");
    }
}

TEST_F(ResourcesTest, PositionOfCountsLinesAndColumns) {
    const std::string text = "ab\ncd\n\nef";
    struct Case {
        std::size_t byte;
        std::size_t line;
        std::size_t column;
    };
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3},  {4, 2, 1},  {7, 3, 1},
                          {8, 4, 1}, {9, 4, 2}, {10, 4, 3}, {99, 4, 3}, {0, 1, 1}};
    for (const Case& c : cases) {
        const Resources::TextPosition at = Resources::PositionOf(text, c.byte);
        EXPECT_EQ(at.line, c.line) << "byte " << c.byte;
        EXPECT_EQ(at.column, c.column) << "byte " << c.byte;
    }
}

TEST_F(ResourcesTest, ReadsTheShippedResourceFolderByDefault) {
    // Drops the root chosen by SetUp. Only paths are compared, so the table file itself need not
    // exist.
    AppPaths::ResetForTests();
    EXPECT_EQ(Resources::Instance().FullPath("JsonData/UnitTableData"),
              AppPaths::Instance().ResourceRoot() / "JsonData/UnitTableData.json");
}

}  // namespace
