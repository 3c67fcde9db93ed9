#pragma once
// The code-lookup wizard: a small modal window in which the user types the digits of a fund code
// or the pinyin initials of its name and picks one fund from the code table's matches
// (TKeyBoardFrm), and the mapping of virtual keys to the keys the wizard knows (TKeyMap).
// The code table does the matching; the wizard turns keys into text, lists the matches and hands
// back the chosen code. The account book uses the same class with its own code table: set
// UseGlobalCodeTable and CreateCodeTable, and the wizard keeps one table for the program's life.
//
// Every key typed reaches the wizard, however fast: exec() shows it and, until it closes, takes
// every key the application receives, whichever of its windows the key was sent to. A window
// manager gives a new window the focus a moment after it maps; the keys typed meanwhile go to the
// window the wizard was opened from, and a modal dialog would have Qt drop them there. So the
// wizard is shown without Qt's modality and keeps the rest of the application out by itself:
// keys sent elsewhere are handed to the wizard in the order they come, clicks and closes elsewhere
// are refused and bring the wizard to the front.
//
// A window that opens the wizard often keeps one (TKeptKeyWizard): made and readied behind the
// window a step per turn of the event loop, hidden between openings, so that a key only fills its
// list and shows it.
#include <QDialog>
#include <QPointer>

#include <functional>
#include <string>

#include "interfaces/uPublicInterface.h"

class QLabel;
class QLineEdit;
class QListWidget;

class TKeyMap {
public:
    void SetKey(uint16_t Key) { FKey = Key; }
    // The key the wizard acts on, or Default for a key it does not know.
    uint16_t Map(uint16_t Default) const;
    // "0".."9" for digits and numeric-pad digits, "a".."z" for letters, "" otherwise.
    static QString KeyText(uint16_t Mapped);

private:
    uint16_t FKey = 0;
};

class TKeyBoardFrm : public QDialog {
    Q_OBJECT
public:
    explicit TKeyBoardFrm(QWidget* Owner = nullptr);
    ~TKeyBoardFrm() override;

    // Shows the wizard and returns when it closes (QDialog::Accepted or Rejected), taking every key
    // the application receives meanwhile, in order, whichever window it was sent to.
    int exec() override;
    // The wizard whose exec() is running, or null.
    static TKeyBoardFrm* Running();

    void SetCodeTableValue(IIstravel* Table);
    // Builds SystemFolder and CodeTableFile; loads the table file into the code table when the
    // file exists. A wizard reads the file at every opening unless it loaded that very file into
    // the same table before and the file has not changed since (a kept wizard's later openings).
    void LoadCodeTable();
    // Back to a new wizard's state for another opening: nothing chosen, the edit and the list
    // empty, the result cleared.
    void Reset();
    // Puts the key the user typed into the edit, the caret after it and nothing selected.
    void StartWith(const QString& Text);
    QString GetSelectedCode() const;
    QString GetSelectedName() const;

    void Edit1Change();
    void AcceptSelection();

    // The list line of one piece of the search result.
    QString ListLine(const QString& CodePiece) const;

    QLabel* Image1;
    QLineEdit* Edit1;
    QListWidget* ListBox1;
    QString SystemFolder;
    QString CodeTableFile;
    QString ChosenText;

    // The account book's variant: the wizard uses one code table kept for the program's life,
    // created with CreateCodeTable the first time the table file exists.
    bool UseGlobalCodeTable = false;
    std::function<IIstravel*()> CreateCodeTable;
    static TIntfPtr<IIstravel>& GlobalCodeTable();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    friend class TKeptKeyWizard;
    IIstravel* Table() const;
    bool Edit1KeyDown(uint16_t Key);
    bool ListBox1KeyDown(uint16_t Key);
    void Finish(bool Chosen);

    TIntfPtr<IIstravel> FCodeTable;
    // The table LoadCodeTable last loaded and the file as it was then (FileIdentity).
    IIstravel* FLoadedInto = nullptr;
    std::string FLoadedFile;
};

// The wizard a window keeps for its openings. Made hidden, owned by the window, and readied
// behind it a step per turn of the event loop once the window is made, each step within a frame:
// the dialog built, its window created and painted once off screen with a few of the table's lines
// (the fonts and glyphs of a list line, the paint code), the code table file loaded and searched
// once (the pinyin initials every letter needs). An opening that comes first does whatever
// readying is left on its own path.
class TKeptKeyWizard : public QObject {
    Q_OBJECT
public:
    // Owner: the window the wizard opens over; Table: the window's code table when a step asks.
    TKeptKeyWizard(QWidget* Owner, std::function<IIstravel*()> Table);

    // The kept wizard, reset for an opening, with the window's table; null while it runs already
    // (a wizard opened from within its own run takes a new one).
    TKeyBoardFrm* Take();
    // True once every readying step has run (or an opening made them needless).
    bool Ready() const { return FNext >= kSteps; }

private:
    static constexpr int kSteps = 4;
    void Step();
    TKeyBoardFrm* Wizard();

    QWidget* FOwner;
    std::function<IIstravel*()> FTable;
    QPointer<TKeyBoardFrm> FWizard;
    int FNext = 0;
    QString FSample;   // the readying search's result, for the lines it paints
};
