#pragma once
// Routes of the data server beyond the served file tree (registered before the server starts).
#include <string>

class TFileTreeServer;

// UsersFile: the --users argument ("" when not given).
void AddDataServerRoutes(TFileTreeServer& Server, const std::string& UsersFile);
