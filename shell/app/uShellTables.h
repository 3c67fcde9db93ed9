#pragma once
// Olvenar's menus, toolbar and commands as data: the menu tree (item name, parent, caption and the
// command it runs), the seven toolbar buttons, the page commands (fund code or the last fund shown,
// page number, login hint) and the web links (a path below the data server or the web host).
// The main window builds its menus from these tables and dispatches through them.
#include <string>
#include <vector>

enum class TShellCommand {
    None,            // opens a submenu only
    Login,
    LogOut,
    Exit,
    AccountManage,   // ends a running Quendal and starts a new one
    Calculate,
    BackAcc,
    RestoreAcc,
    Valuation,       // ends a running Tavrosk and starts a new one
    ChooseFund,      // the screening plug-in
    Page,            // F10ShowCodeNum through the page table
    WebLink,         // a web page through the link table
    About,
    HandUpdate,
    DoNothing,       // mmBuy: present but inert
};

struct TMenuItemDef {
    const char* Name;      // object name of the menu or action
    const char* Parent;    // "" for a top-level item
    const char* Caption;
    TShellCommand Command;
    bool Visible = true;
    bool Enabled = true;
};

// Code that stands for "the fund last shown", read from System/Routes.dat at each command.
constexpr int LastFundCode = -1;

struct TPageCommandDef {
    const char* Item;      // menu item (or toolbar command) name
    int Code;              // a code, a pseudo-code, or LastFundCode
    unsigned char Page;
    bool LoginHint;        // ask the user to log in first (the box is informational only)
};

enum class TLinkHost {
    DataServer,   // below [Server] Host
    WebHost,      // below [Server] WebHost (the maker's own pages)
};

struct TWebLinkDef {
    const char* Item;
    TLinkHost Host;
    const char* Path;      // starts with '/'
};

struct TToolButtonDef {
    const char* Caption;
    const char* Command;   // name of the menu item whose command the button runs
};

const std::vector<TMenuItemDef>& MainMenuItems();
const std::vector<TToolButtonDef>& ToolbarButtons();
const std::vector<TPageCommandDef>& PageCommands();
const std::vector<TWebLinkDef>& WebLinks();

// Lookups by item name; nullptr when the item has no such entry.
const TMenuItemDef* FindMenuItem(const std::string& Name);
const TPageCommandDef* FindPageCommand(const std::string& Item);
const TWebLinkDef* FindWebLink(const std::string& Item);

// The texts the commands show.
extern const char* const LoginHintText;
extern const char* const HandUpdateQuestion;
// Argument that Quendal and Tavrosk are started with (they do not read it).
extern const char* const ProgramStartArgument;
