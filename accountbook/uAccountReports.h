#pragma once
// Sets the hooks through which the account main window opens the holdings detail, the profit
// history, the asset allocation and the followed funds: each window is created for the account,
// shown modally and freed.
void InstallAccountReportWindows();
