#pragma once
// Qt's own texts in Chinese: the standard buttons and dialogs of Qt (是/否/确定/取消, the file
// dialog) come from Qt's zh_CN "qtbase" translations, loaded once per application, so a program
// and every plug-in it hosts read the same language as the rest of the suite.
class QCoreApplication;

// Loads and installs the translations into the running application unless that was done
// already. Looks in Qt's translations folder, then in /usr/share/qt6/translations. False when
// no application runs or no translation file was found (Qt's English texts then stay).
bool InstallQtChinese();
