#pragma once
// Test fixture: a data server on 127.0.0.1 (a free port) serving a temporary folder of its own,
// with the tests' fault plan (FaultPlan.h: HTTP error, body cut mid-way, stalled body, held
// requests, slow answers, the request log). Put files with PutFile / PutPacked and fetch them at Url(path).
//
//   LoopbackServer srv;
//   srv.PutPacked("F10DATA/XFile/Fund/JJGK/000001/000001_General.F10", payload);
//   std::string url = srv.Url("/F10DATA/XFile/Fund/JJGK/000001/000001_General.F10");
//   srv.Server().SetFault("_General.F10", {.Status = 404});
#include <cstdint>
#include <string>
#include <vector>

#include "FaultPlan.h"

class LoopbackServer {
public:
    // Serves a fresh temporary folder (removed again by the destructor).
    LoopbackServer();
    // Serves an existing folder (left in place).
    explicit LoopbackServer(const std::string& Root);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const { return FServer->BaseUrl(); }
    // BaseUrl() + Path (Path starts with '/').
    std::string Url(const std::string& Path) const { return BaseUrl() + Path; }
    const std::string& Root() const { return FRoot; }
    TTestServer& Server() { return *FServer; }

    // Writes a file below the served folder (relative path with '/'), creating folders.
    void PutFile(const std::string& RelPath, const std::vector<uint8_t>& Bytes);
    // Same, wrapped in the data-file container first.
    void PutPacked(const std::string& RelPath, const std::vector<uint8_t>& Payload);
    void RemoveFile(const std::string& RelPath);

private:
    std::string FRoot;
    bool FOwnRoot = false;
    TTestServer* FServer = nullptr;
};

// A fresh temporary folder (with trailing '/'), removed by the destructor.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};
