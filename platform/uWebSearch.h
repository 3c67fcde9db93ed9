#pragma once
// SearchWebForFund: opens the user's browser on a web search for a fund's name. The address comes
// from ResolveSearchAddress (foundation/uSearchEngine.h: the settings file of the program folder or
// the built-in services, one "%s" filled with the percent-encoded GBK name) and is opened through
// UrlOpener, so only http and https pages are ever opened, never through a shell.
#include <string>

// True when a page was handed to the browser; a damaged settings file, a disabled service or a
// refused template open nothing and show nothing.
bool SearchWebForFund(const std::string& Name);
