// The suite's one INI reader and writer, and IniSet, the tool that sets keys of a settings file
// with it (run.sh points System/config.ini at the data server of the run).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunTool.h"
#include "base/AtomicFile.h"
#include "base/IniFile.h"

namespace {

std::string FileText(const std::string& File) {
    std::vector<uint8_t> b;
    ReadWholeFile(File, b);
    return std::string(b.begin(), b.end());
}

class IniFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tirrowan_ini_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "System");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    size_t FilesIn(const std::filesystem::path& d) {
        return size_t(std::distance(std::filesystem::directory_iterator(d), std::filesystem::directory_iterator()));
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST(IniFile, WritingReplacesTheValueTheReaderSeesAndKeepsEveryOtherLine) {
    struct {
        const char* what;
        std::string in;
        const char *section, *key, *value;
        std::string out;
    } cases[] = {
        {"an empty text gains the section", "", "Server", "Host", "h", "[Server]\nHost=h\n"},
        {"a section missing is added at the end", "[Proxy]\nProxyActive=1", "Server", "Host", "h",
         "[Proxy]\nProxyActive=1\n[Server]\nHost=h\n"},
        {"replaced in place; comments, blanks and neighbours stay",
         "; settings\n[Server]\nOther=1\nHost = old \n\n# note\n[Proxy]\nHost=proxy\n", "Server", "Host", "h",
         "; settings\n[Server]\nOther=1\nHost=h\n\n# note\n[Proxy]\nHost=proxy\n"},
        {"section and key in another case", "[server]\nHOST=old\n", "Server", "Host", "h", "[server]\nHost=h\n"},
        {"the key twice: one is left", "[Server]\nHost=first\nhost=second\nX=1\n", "Server", "Host", "h",
         "[Server]\nHost=h\nX=1\n"},
        {"the section twice: the key is set where it stands",
         "[Server]\nA=1\n[Proxy]\nP=2\n[SERVER]\nHost=later\n", "Server", "Host", "h",
         "[Server]\nA=1\n[Proxy]\nP=2\n[SERVER]\nHost=h\n"},
        {"the first occurrence in a later block", "[Server]\nA=1\n[Proxy]\n[server]\nhost=later\nHost=last\n", "Server",
         "Host", "h", "[Server]\nA=1\n[Proxy]\n[server]\nHost=h\n"},
        {"a new key goes after the section's last key, not after its blank lines", "[Server]\nA=1\n\n[Proxy]\nP=2\n",
         "Server", "Host", "h", "[Server]\nA=1\nHost=h\n\n[Proxy]\nP=2\n"},
        {"line ends and byte-order mark of a Windows file stay", "\xEF\xBB\xBF[Server]\r\nHost=old\r\n[Proxy]\r\n", "Proxy",
         "User", "u", "\xEF\xBB\xBF[Server]\r\nHost=old\r\n[Proxy]\r\nUser=u\r\n"},
        {"an empty value", "[Server]\nHost=old\n", "Server", "Host", "", "[Server]\nHost=\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TIniFile ini;
        ini.LoadFromText(c.in);
        ini.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(ini.Text(), c.out);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "missing"), c.value);
        // What a fresh reader of the written text finds, and that nothing else changed for it.
        TIniFile fresh;
        fresh.LoadFromText(ini.Text());
        EXPECT_EQ(fresh.ReadString(c.section, c.key, "missing"), c.value);
        TIniFile before;
        before.LoadFromText(c.in);
        for (const char* other : {"Other", "A", "P", "X", "ProxyActive"})
            for (const char* section : {"Server", "Proxy"})
                EXPECT_EQ(fresh.ReadString(section, other, "none"), before.ReadString(section, other, "none")) << section << other;
    }
}

TEST_F(IniFolder, UpdateFileWritesAtomicallyAndKeepsTheMode) {
    const std::string settings = (dir_ / "settings.ini").string();
    ASSERT_TRUE(WriteFileAtomic(settings, std::vector<uint8_t>{'[', 'A', ']', '\n'}));
    ASSERT_EQ(::chmod(settings.c_str(), 0640), 0);
    TIniFile ini(settings);
    ini.WriteString("A", "K", "v");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(FileText(settings), "[A]\nK=v\n");
    struct stat st {};
    ASSERT_EQ(::stat(settings.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(dir_), 2u);  // System/ and the file: no temporary file left
}

#ifdef INISET_PATH
// run.sh points config.ini at the data server of the run and keeps every other line.
TEST_F(IniFolder, IniSetSetsTheServerAndKeepsTheRest) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"", "[Server]\nHost=http://h:1\nWebHost=http://h:1\n"},
        {"[Proxy]\nProxyActive=1\nProxyUser=u\n",
         "[Proxy]\nProxyActive=1\nProxyUser=u\n[Server]\nHost=http://h:1\nWebHost=http://h:1\n"},
        {"[Server]\nHost=http://old:2\nWebHost=http://web\nOther=1\n[Proxy]\nProxyActive=0\n",
         "[Server]\nHost=http://h:1\nWebHost=http://h:1\nOther=1\n[Proxy]\nProxyActive=0\n"},
        // The suite's ini reader finds section and keys whatever their case: an old lower-case key
        // must not stay first, or the program would keep the old server.
        {"[server]\nhost=http://old:2\nWEBHOST=http://web\n[Proxy]\nProxyPass=p\n",
         "[server]\nHost=http://h:1\nWebHost=http://h:1\n[Proxy]\nProxyPass=p\n"},
        {"[Server]\nHost=http://a\nhost=http://b\n", "[Server]\nHost=http://h:1\nWebHost=http://h:1\n"},
    };
    const std::string file = (dir_ / "System" / "config.ini").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::filesystem::remove(file);
        if (!c.in.empty()) {
            ASSERT_TRUE(WriteFileAtomic(file, std::vector<uint8_t>(c.in.begin(), c.in.end())));
            // Even a config.ini others could read comes out the owner's alone.
            ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        }
        auto r = RunTool(std::string(INISET_PATH) + " '" + file + "' Server Host=http://h:1 WebHost=http://h:1");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(FileText(file), c.out);
        TIniFile ini(file);
        EXPECT_EQ(ini.ReadString("Server", "Host"), "http://h:1");
        // It can hold the proxy password: the owner's alone, whatever mode it had.
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(FilesIn(dir_ / "System"), 1u) << "no temporary file is left beside it";
    }
}

TEST_F(IniFolder, IniSetLeavesWhatItCannotReadAndRefusesBadArguments) {
    // Larger than any settings file: not read, so not replaced by settings read as empty.
    const std::string big = (dir_ / "big.ini").string();
    const std::string bigText = "[Server]\nHost=x\n" + std::string(2u << 20, ';');
    ASSERT_TRUE(WriteFileAtomic(big, bigText.data(), bigText.size()));
    auto r = RunTool(std::string(INISET_PATH) + " '" + big + "' Server Host=http://h:1");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(FileText(big).size(), bigText.size());

    const std::string file = (dir_ / "a.ini").string();
    for (const char* args : {"", " Server", " Server NoValue", " Server =v", " '[Server]' K=v"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunTool(std::string(INISET_PATH) + " '" + file + "'" + args).exitCode, 2);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}
#endif
