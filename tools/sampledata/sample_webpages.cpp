// Small local web pages at every address the suite opens in a browser: the shell's web links and
// help menu items, the home page of the about box and the account book's help page. Without them
// every such command of the sample world would answer "not found". A folder's address is served
// by its index.html.
#include <string>
#include <vector>

#include "SampleData.h"
#include "uShellTables.h"

namespace {

std::string Escape(const std::string& Text) {
    std::string out;
    for (char c : Text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c;
        }
    }
    return out;
}

std::vector<uint8_t> Page(const std::string& Title, const std::string& Path) {
    const std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escape(Title) +
                             "</title></head>\n<body><h1>" + Escape(Title) +
                             "</h1>\n<p>这是示例数据服务器上的本地页面（" + Escape(Path) +
                             "）。真实的服务器在这里提供相应的网页。</p>\n</body></html>\n";
    return std::vector<uint8_t>(html.begin(), html.end());
}

void WritePage(SampleContext& ctx, const std::string& Path, const std::string& Title) {
    std::string rel = Path.substr(1);
    if (rel.empty() || rel.back() == '/') rel += "index.html";
    WriteServerFile(ctx, rel, Page(Title, Path), false);
}

void WriteWebPages(SampleContext& ctx) {
    for (const TWebLinkDef& link : WebLinks()) {
        const TMenuItemDef* item = FindMenuItem(link.Item);
        std::string title = item && item->Caption ? item->Caption : link.Item;
        // Menu captions carry their accelerator marks ("&H").
        for (size_t at; (at = title.find('&')) != std::string::npos;) title.erase(at, 1);
        WritePage(ctx, link.Path, title);
    }
    WritePage(ctx, "/F10DATA/helpinfo/mainhelp.html", "基金帐户管理帮助");
}

const SampleRegistrar reg("web pages", 90, &WriteWebPages);

}  // namespace
