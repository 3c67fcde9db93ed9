#pragma once
// The main window's own toolbar pictures, drawn in code at the toolbar's icon size: no icon theme
// is looked up and nothing is scaled when the toolbar first paints.
#include <QIcon>

// The picture of toolbar button Index (0..6 in the toolbar's order: watched funds, accounts,
// screening, estimates, latest net values, history, feedback), Size pixels square.
QIcon ToolbarIcon(int Index, int Size);

// The chevron of a toolbar's or menu bar's extension button, pointing along Orientation (to the
// left when RightToLeft), at the sizes the button asks for.
QIcon ExtensionIcon(Qt::Orientation Orientation, bool RightToLeft);
