#include "DataServerRoutes.h"

#include "FileTreeServer.h"
#include "LoginRoute.h"

void AddDataServerRoutes(TFileTreeServer& Server, const std::string& UsersFile) {
    // The file tree is served by TFileTreeServer itself; further endpoints register here.
    AddLoginRoute(Server, UsersFile);
}
