#pragma once
// The sample world of the tests. The build runs the sample writer (tools/sampledata) once, when
// the writer changed, into SAMPLE_WORLD_DIR (server/ and program/); a test takes from it what it
// needs instead of running the writer itself, which takes tens of seconds under the sanitizers.
// Each step is optional:
//   - the program folder: the sample program files copied into a folder of the test's own,
//     leaving files already there alone, as the writer does when it runs on an existing folder;
//   - the server: a loopback data server on the written server tree, served in place (no test
//     changes it; a test that wants other files uses a LoopbackServer of its own);
//   - the login: a configuration center logged in to that server.
//
//   TempProgramFolder folder;
//   TSampleWorld world(folder.Root);
//   ASSERT_TRUE(world.Written());
//   TFakeConfigCenter* center = world.LogIn();
//
// The sample funds' entries of the written code table stand in for a code table typed by hand:
//   new TFakeCodeTable(TSampleWorld::CodeEntries({1, 500001, 3003}))
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "FakeOutside.h"
#include "LoopbackServer.h"
#include "records/uFundCodeTable.h"

class TSampleWorld {
public:
    // The written trees, with a trailing '/'. Read them; never write into them.
    static std::string ServerTree() { return std::string(SAMPLE_WORLD_DIR) + "server/"; }
    static std::string ProgramTree() { return std::string(SAMPLE_WORLD_DIR) + "program/"; }

    // Copies the sample program files into Folder, keeping the files already there; false when
    // the build wrote no sample world or the copy failed.
    static bool CopyProgramInto(const std::string& Folder) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!fs::is_directory(ProgramTree() + "System", ec)) return false;
        fs::create_directories(Folder, ec);
        fs::copy(ProgramTree(), Folder, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
        return !ec;
    }

    // The entries of Codes (by default the open-end, the closed-end and the money-market sample
    // fund), in that order, named as the sample world's code table names them. A code the written
    // table does not hold fails the test that asked for it and is left out.
    static std::vector<TFakeCodeTable::Entry> CodeEntries(const std::vector<int32_t>& Codes = {1, 500001, 3003}) {
        static const std::map<int32_t, std::string> names = [] {
            std::map<int32_t, std::string> byCode;
            std::vector<TCodeTableRec> recs;
            if (LoadFundCodeTable(ProgramTree() + "System/FundCodeTable.F10", recs))
                for (const TCodeTableRec& r : recs) byCode[int32_t(r.Code)] = r.Name;
            return byCode;
        }();
        std::vector<TFakeCodeTable::Entry> entries;
        for (int32_t code : Codes) {
            const auto it = names.find(code);
            if (it == names.end()) {
                ADD_FAILURE() << "the sample world's code table holds no fund " << code;
                continue;
            }
            entries.push_back({code, it->second});
        }
        return entries;
    }

    // The program folder copied into ProgramFolder (none when it is empty) and, when Serve, the
    // sample server started.
    explicit TSampleWorld(const std::string& ProgramFolder, bool Serve = true) {
        FWritten = std::filesystem::is_directory(ServerTree() + "F10DATA") &&
                   (ProgramFolder.empty() || CopyProgramInto(ProgramFolder));
        if (Serve) FServer = std::make_unique<LoopbackServer>(ServerTree());
    }

    // The sample world was there and the program folder (if asked for) was copied.
    bool Written() const { return FWritten; }
    LoopbackServer& Server() { return *FServer; }
    // "http://127.0.0.1:PORT" of the sample server.
    std::string BaseUrl() const { return FServer->BaseUrl(); }
    // The data files' base URL, as a configuration center hands it out.
    std::string DataUrl() const { return BaseUrl() + "/F10DATA/XFile/"; }
    // A configuration center logged in to the sample server; the caller holds its one reference.
    TFakeConfigCenter* LogIn() const { return new TFakeConfigCenter(DataUrl(), true); }

private:
    bool FWritten = false;
    std::unique_ptr<LoopbackServer> FServer;
};
