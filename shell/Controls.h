// The common controls of the person windows: glyph button, picture button,
// panel and label, and the pictures the buttons show.
#pragma once

#include "Events.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

// A picture: two 16 x 16 images side by side, normal then disabled; in each the
// colour of the bottom-left pixel shows the button face.
class TGlyph {
public:
    TGlyph() = default;
    // Loads the picture called `name` from the program's resources; raises
    // EReadError when there is none.
    static TGlyph Load(const QString& name);
    bool IsEmpty() const { return m_normal.isNull(); }
    const QPixmap& Normal() const { return m_normal; }
    const QPixmap& Disabled() const { return m_disabled; }

private:
    QPixmap m_normal;
    QPixmap m_disabled;
};

// What the glyph and picture buttons share: a picture and a click.
class TButtonControl : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Glyph READ GlyphName WRITE SetGlyph)
public:
    explicit TButtonControl(QWidget* parent = nullptr);

    QString GlyphName() const { return m_glyphName; }
    void SetGlyph(const QString& name);
    const TGlyph& Glyph() const { return m_glyph; }

    // The click operation: clears the window's result, then runs the handler.
    // A click performed by the program takes this path and leaves the focus.
    Q_INVOKABLE void Click();

    // Puts every button of `window` that is held down back up.
    static void ReleaseAll(QWidget* window);

    TNotifyEvent OnClick;

private:
    QString m_glyphName;
    TGlyph m_glyph;
};

// A push button with a picture left of its caption.
class TBitBtn : public TButtonControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // The letter after the caption's "&", in upper case; null when none.
    QChar Mnemonic() const { return m_mnemonic; }

    QSize sizeHint() const override { return {75, 25}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_caption;
    QChar m_mnemonic;
};

// A flat-faced button with a picture only; it never takes the focus.
class TSpeedButton : public TButtonControl {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {25, 25}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A container with a raised one-pixel edge and a caption drawn under its children.
class TPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TPanel(QWidget* parent = nullptr);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

// Static text that sizes itself to its caption, keeping its left edge.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE SetCaption)
public:
    explicit TLabel(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    // Sizes the label to its text in its font, keeping its left and top edges.
    void AdjustBounds();
};
