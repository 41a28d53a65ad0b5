// The entry field of the person windows, with an optional input mask.
//
// With a mask every key, click, paste, cut and input-method commit goes through
// TMaskRules (MaskRules.h) and the line edit only shows its display and
// highlight; without one the field is an ordinary single-line text box in
// insert mode with no length limit: its text, caret, highlight and undo live in
// TPlainText (PlainText.h), which edits as Qt's own line edit does, and the line
// edit underneath shows them, the whole text when it is short and the stretch
// around the caret when it is long, so that megabytes of text stay cheap
// (PlainEdit.cpp). Either kind can have its tab stop off and its drag mode
// automatic.
//
// Two spellings meet here: the field's own members (capitalised, the names the
// window descriptions and the program use) and the line edit's underneath.
// Callers use the capitalised ones:
//   Text()       the value: unfilled positions as spaces. text() is the line
//                edit's display, with the blank character "_".
//   SetText()    fits the text to the mask; the empty text clears the field.
//                setText() goes behind the mask's back; the field catches it
//                and fits the text as SetText() would.
//   MaxLength()  the configured maximum, or the pattern's length when masked.
//                maxLength() is the line edit's working limit (never 0).
//   SetFocus()   the program's set focus: focus and whole text highlighted.
//                setFocus() moves the focus only, highlighting nothing.
// The lower-case members stay for the line edit's own use and for Qt.
#pragma once

#include "MaskRules.h"
#include "PlainText.h"

#include "Events.h"

#include <QClipboard>
#include <QBasicTimer>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>

#include <functional>

class QMenu;

class TMaskEdit : public QLineEdit, public TFocusable, private TPlainText::Observer {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(QString DragMode READ DragMode WRITE SetDragMode)
public:
    explicit TMaskEdit(QWidget* parent = nullptr);
    ~TMaskEdit() override;

    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString& mask);
    // A masked field's maximum is always its pattern's length; 0 means none.
    int MaxLength() const;
    void SetMaxLength(int length);
    // The field's value: for a masked field the display with unfilled
    // positions as spaces.
    QString Text() const;
    // Setting the empty text clears the field.
    void SetText(const QString& text);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool on);
    QString DragMode() const { return m_dragAutomatic ? QStringLiteral("dmAutomatic") : QStringLiteral("dmManual"); }
    void SetDragMode(const QString& mode);

    // The program's set focus: moves the keyboard focus here and highlights the
    // whole text.
    Q_INVOKABLE void SetFocus() override;

    bool IsMasked() const { return m_mask.IsMasked(); }
    // The mask's state: display, highlight, Escape's memory.
    const TMaskRules& Mask() const { return m_mask; }
    // A plain field's state: the whole text, caret, highlight and undo.
    const TPlainText& Plain() const { return m_plain; }
    // Where the stretch of a plain field's text that the line edit shows
    // starts in the whole text (0 when the whole text is shown).
    qsizetype ShownFrom() const { return m_shownStart < 0 ? 0 : m_shownStart; }
    // A plain text up to this length is shown whole; a longer one as a
    // stretch of about this length around the caret.
    static constexpr qsizetype kShownWhole = 2048;

    // What a screen reader may do to a plain field (PlainAccessible.cpp),
    // as it may to a line edit: each as the line edit's call of that name.
    void PlainSetCursorPosition(qsizetype pos);
    void PlainSetSelection(qsizetype start, qsizetype length);
    void PlainDeselect();
    // Where a character of the whole text is drawn (empty when it is not in
    // the stretch shown), and the position under a point of the field.
    QRect PlainCharacterRect(qsizetype pos) const;
    qsizetype PlainPositionAt(const QPoint& pos) const;
    // True from an automatic-mode press until its release (or until the drag is
    // found to have been cancelled).
    bool Dragging() const { return m_dragging; }

    // The context menu for the field as it is now; the caller owns it.
    QMenu* CreateContextMenu();
    // A text of the line edit's own context menu, as it shows it: translated,
    // with the key that does the same after a tab.
    static QString EditMenuText(const char* text, QKeySequence::StandardKey key = QKeySequence::UnknownKey);

    // The date separator of the regional settings: read at start-up and again
    // when the settings change.
    static QChar SystemDateSeparator();
    static void ReadSystemDateSeparator();
    // Where the regional settings are read from (the system's by default).
    using LocaleSource = std::function<QLocale()>;
    static void SetLocaleSource(LocaleSource source);
    // How a refused key sounds (the system beep by default).
    using BeepHook = std::function<void()>;
    static void SetBeepHook(BeepHook hook);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a screen reader is told of a masked field (MaskAccessible.cpp).
    friend class TMaskAccessible;

    void ApplyFocusPolicy();
    void ApplyLengthLimit();
    // Shows the mask's display and highlight in the line edit.
    void ShowState();
    // Beeps when the operation refused something, then shows the new state.
    void Apply(const TMaskRules::Result& result);
    static void Beep();
    // The character under a point of the field, or the text's length past its end.
    int CharAt(const QPoint& pos);
    bool MaskedKey(QKeyEvent* event);
    void MaskedPaste();
    void MaskedCut();
    void MaskedCopy();
    void TextChangedOutside(const QString& text);
    void StartDrag();
    void EndDrag();

    // The plain field (PlainEdit.cpp): the line edit's own handling of keys,
    // mouse, input methods and its context menu, on TPlainText.
    // Brings the line edit up to date; `painting` when it is about to be
    // painted (a stretch that is due is taken then).
    void ShowPlain(bool painting = false);
    void PlainKey(QKeyEvent* event);
    void PlainInputMethod(QInputMethodEvent* event);
    void PlainPaste(QClipboard::Mode mode);
    void PlainCopy(QClipboard::Mode mode) const;
    void PlainCut();
    QMenu* PlainContextMenu();
    void PlainMousePress(QMouseEvent* event);
    void PlainMouseMove(QMouseEvent* event);
    void PlainMouseDoubleClick(QMouseEvent* event);
    void PlainMouseRelease(QMouseEvent* event);
    bool PlainMouseToInputMethod(QMouseEvent* event);
    void PlainFocusIn(QFocusEvent* event);
    void PlainFocusOut(QFocusEvent* event);
    void PlainOutsideChange(const QString& shown);
    // TPlainText::Observer: what a screen reader is told.
    void Inserted(qsizetype pos, const QString& text) override;
    void Removed(qsizetype pos, const QString& text) override;
    void Replaced(const QString& before, const QString& after) override;
    void CaretMoved() override;
    void SelectionChanged() override;
    void CommitComposition() override;

    QString m_editMask;
    TMaskRules m_mask;
    int m_maxLength = 0;
    bool m_tabStop = true;
    bool m_dragAutomatic = false;
    bool m_dragging = false;
    bool m_selecting = false;
    bool m_updating = false;
    TPlainText m_plain;
    qsizetype m_shownStart = -1;
    qsizetype m_shownLength = 0;
    qsizetype m_shownTextLength = 0;
    quint64 m_shownRevision = ~quint64(0);
    int m_shownDirection = -1;
    bool m_stretchDue = false;
    qreal m_scrollRemainder = 0;
    QPoint m_mousePressPos;
    // Running for a double click's time after one: a press near it then
    // highlights everything (the line edit's triple click).
    QBasicTimer m_tripleClick;
    QPoint m_tripleClickPoint;
    // The context menu on screen, closed with the field's window.
    QPointer<QMenu> m_contextMenu;
};
