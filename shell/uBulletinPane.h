#pragma once
// The scrolling bulletin pane of the status bar: one line of plain text moving leftwards (one
// pixel per scroll step, a step every ScrollDelay ms), white, blue and underlined, with a hand
// cursor; a click emits clicked(). The text is drawn as plain text, never interpreted.
#include <QString>
#include <QTimer>
#include <QWidget>

class TBulletinPane : public QWidget {
    Q_OBJECT
public:
    explicit TBulletinPane(QWidget* Parent = nullptr);

    QString text() const { return FText; }
    void setText(const QString& Text);
    void setScrollDelay(int Ms) { FTimer.setInterval(Ms); }
    int scrollDelay() const { return FTimer.interval(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void step();

    QString FText;
    QTimer FTimer;
    int FOffset = 0;   // x of the text's left edge
};
