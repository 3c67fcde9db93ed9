// The page commands against the real data-pages library: the code each fund command uses is the one
// the library wrote last, and a market table leaves it as it was.
#include "ShellFixture.h"
#include "window/uF10Exports.h"

namespace {

// Routes.dat as the library writes it: code, page, three zero bytes.
std::pair<int32_t, int> ReadRoutes(const std::string& file) {
    std::vector<uint8_t> b;
    if (!ReadWholeFile(file, b) || b.size() < 8) return {-1, -1};
    return {int32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24), b[4]};
}

TEST_F(ShellTest, FundCommandsFollowTheFundTheDataPagesShowedLast) {
    // The library has its own copy of the folder helpers and finds the program folder through
    // the environment.
    ::setenv("TIRROWAN_HOME", Folder.c_str(), 1);
    TShellBindings b = RecordingBindings();
    b.F10Initialization = &F10Initialization;
    b.F10ShowCodeNum = &F10ShowCodeNum;
    b.F10ChangeWindowPos = &F10ChangeWindowPos;
    b.DestroyF10 = &DestroyF10;
    Globals = std::make_unique<TShellGlobals>();
    Window = std::make_unique<TMainFrm>(*Globals, b);
    Window->show();
    ASSERT_TRUE(WaitUntil("the start-up's login form", [] { return Log().LoginForms > 0; }));
    const std::string routes = Path("System/Routes.dat");

    Trigger("JJGKMenu");   // no Routes.dat yet: fund 1
    EXPECT_EQ(ReadRoutes(routes), std::make_pair(1, 12));

    F10ShowCodeNum(161005, 12);   // the user moves to another fund inside the pages
    Trigger("TGRMenu");
    EXPECT_EQ(ReadRoutes(routes), std::make_pair(161005, 16));

    Trigger("SSJJJZMenu");   // a market table is never written down
    EXPECT_EQ(ReadRoutes(routes), std::make_pair(161005, 16));
    Trigger("GLRMenu");
    EXPECT_EQ(ReadRoutes(routes), std::make_pair(161005, 5));

    Window.reset();   // DestroyF10 with the client panel still there
    ::unsetenv("TIRROWAN_HOME");
}

}  // namespace
