#include "MaskEdit.h"

#include "MaskAccessible.h"
#include "platform/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>


namespace {

QChar g_dateSeparator;  // null until first read
TMaskEdit::LocaleSource g_localeSource;
TMaskEdit::BeepHook g_beepHook;
// The field whose automatic-mode drag put up the no-drop pointer.
QPointer<TMaskEdit> g_dragOwner;

} // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    // A screen reader reads a plain field through an interface of its own,
    // a masked one through another; which one a field gets is settled when a
    // screen reader is first told of it, so nothing changes in the line edit
    // before the mask is known.
    TMaskAccessible::Register();
    m_plain.SetObserver(this);
    // No control of the program accepts drops.
    setAcceptDrops(false);
    ApplyLengthLimit();
    ApplyFocusPolicy();
    connect(this, &QLineEdit::textChanged, this, &TMaskEdit::TextChangedOutside);
}

TMaskEdit::~TMaskEdit()
{
    EndDrag();
}

// ---------------------------------------------------------------------------
// Settings

void TMaskEdit::SetEditMask(const QString& mask)
{
    const QString value = Text();
    const bool wasMasked = m_mask.IsMasked();
    m_editMask = mask;
    m_mask.SetMask(mask, SystemDateSeparator());
    if (m_mask.IsMasked() != wasMasked)
        TMaskAccessible::KindChanged(this);
    if (m_mask.IsMasked()) {
        // The pattern comes first: a field that held no text shows its empty
        // pattern; one that held text keeps what fits.
        if (!value.isEmpty())
            m_mask.SetText(value);
        m_mask.Enter();
        ApplyLengthLimit();
        ShowState();
    } else {
        ApplyLengthLimit();
        m_plain.SetText(value);
        ShowPlain();
    }
}

int TMaskEdit::MaxLength() const
{
    return m_mask.IsMasked() ? m_mask.Length() : m_maxLength;
}

void TMaskEdit::SetMaxLength(int length)
{
    m_maxLength = std::max(length, 0);
    ApplyLengthLimit();
}

void TMaskEdit::ApplyLengthLimit()
{
    QScopedValueRollback guard(m_updating, true);
    // A plain field's limit is kept on the whole text; its line edit is told
    // it has none when it first shows the field's text (ShowPlain): told
    // here, before the mask is known, it would tell a screen reader of the
    // field.
    m_plain.SetMaxLength(m_maxLength);
    const int limit = std::max(m_mask.Length(), 1);
    if (m_mask.IsMasked() && maxLength() != limit)
        setMaxLength(limit);
}

QString TMaskEdit::Text() const
{
    return m_mask.IsMasked() ? m_mask.Value() : m_plain.Text();
}

void TMaskEdit::SetText(const QString& text)
{
    if (!m_mask.IsMasked()) {
        m_plain.SetText(text);
        ShowPlain();
        return;
    }
    // An unchanged display is not touched at all: highlight and Escape's memory
    // stay as they were.
    if (m_mask.SetText(text).changed)
        ShowState();
}

void TMaskEdit::SetTabStop(bool on)
{
    m_tabStop = on;
    ApplyFocusPolicy();
}

void TMaskEdit::SetDragMode(const QString& mode)
{
    m_dragAutomatic = mode == QLatin1String("dmAutomatic");
    if (!m_dragAutomatic)
        EndDrag();
    ApplyFocusPolicy();
}

void TMaskEdit::ApplyFocusPolicy()
{
    // Tab reaches the field when its tab stop is on; a click gives it the focus
    // only in manual drag mode, since an automatic-mode press starts a drag.
    if (m_dragAutomatic)
        setFocusPolicy(m_tabStop ? Qt::TabFocus : Qt::NoFocus);
    else
        setFocusPolicy(m_tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// ---------------------------------------------------------------------------
// Regional settings and the beep

QChar TMaskEdit::SystemDateSeparator()
{
    if (g_dateSeparator.isNull())
        ReadSystemDateSeparator();
    return g_dateSeparator;
}

void TMaskEdit::ReadSystemDateSeparator()
{
    g_dateSeparator = TMaskRules::DateSeparatorOf(g_localeSource ? g_localeSource() : QLocale::system());
}

void TMaskEdit::SetLocaleSource(LocaleSource source)
{
    g_localeSource = std::move(source);
    ReadSystemDateSeparator();
}

void TMaskEdit::SetBeepHook(BeepHook hook)
{
    g_beepHook = std::move(hook);
}

void TMaskEdit::Beep()
{
    if (g_beepHook)
        g_beepHook();
    else
        QApplication::beep();
}

// ---------------------------------------------------------------------------
// Showing the mask's state

void TMaskEdit::ShowState()
{
    if (!m_mask.IsMasked()) {
        ShowPlain();
        return;
    }
    QScopedValueRollback guard(m_updating, true);
    if (text() != m_mask.Display())
        setText(m_mask.Display());
    const QWidget* win = window();
    const bool focused = hasFocus() || (win && win->focusWidget() == this);
    const int start = m_mask.SelStart();
    const int length = m_mask.SelLength();
    if (!focused) {
        // A field without the focus shows no highlight.
        setCursorPosition(0);
    } else if (length == 0) {
        setCursorPosition(m_mask.Caret());
    } else if (m_mask.Caret() < m_mask.Anchor()) {
        setSelection(start + length, -length);
    } else {
        setSelection(start, length);
    }
    TMaskAccessible::Changed(this);
}

void TMaskEdit::Apply(const TMaskRules::Result& result)
{
    if (result.beeped)
        Beep();
    ShowState();
}

void TMaskEdit::TextChangedOutside(const QString& text)
{
    // Whatever changes the line edit's text behind the mask's back (its own
    // slots called from elsewhere, accessibility) is taken as setting the text,
    // so the display always keeps the pattern's shape.
    if (m_updating)
        return;
    if (!m_mask.IsMasked()) {
        PlainOutsideChange(text);
        return;
    }
    if (text == m_mask.Display())
        return;
    m_mask.SetText(text);
    ShowState();
}

void TMaskEdit::SetFocus()
{
    if (m_mask.IsMasked()) {
        if (!hasFocus())
            m_mask.Enter();
        m_mask.SelectAll();
    }
    setFocus(Qt::OtherFocusReason);
    if (!m_mask.IsMasked())
        m_plain.SelectAll();
    ShowState();
}

// ---------------------------------------------------------------------------
// Keyboard

void TMaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_mask.IsMasked()) {
        PlainKey(event);
        return;
    }
    if (MaskedKey(event))
        event->accept();
    else
        event->ignore();
}

bool TMaskEdit::MaskedKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & (Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    using K = TMaskRules::Key;

    if (alt)
        return false;
    if ((ctrl && !shift && key == Qt::Key_V) || (shift && !ctrl && key == Qt::Key_Insert)) {
        MaskedPaste();
        return true;
    }
    if ((ctrl && !shift && key == Qt::Key_X) || (shift && !ctrl && key == Qt::Key_Delete)) {
        MaskedCut();
        return true;
    }
    if (ctrl && !shift && (key == Qt::Key_C || key == Qt::Key_Insert)) {
        MaskedCopy();
        return true;
    }
    if (ctrl && !shift && key == Qt::Key_A) {
        m_mask.SelectAll();
        ShowState();
        return true;
    }

    switch (key) {
    case Qt::Key_Left:
        Apply(m_mask.Press(K::Left, shift));
        return true;
    case Qt::Key_Right:
        Apply(m_mask.Press(K::Right, shift));
        return true;
    case Qt::Key_Home:
        Apply(m_mask.Press(K::Home, shift));
        return true;
    case Qt::Key_End:
        Apply(m_mask.Press(K::End, shift));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Insert:
        return true;
    case Qt::Key_Backspace:
        // Ctrl+Backspace (a word at a time) is not a mask key: it does nothing.
        if (!ctrl)
            Apply(m_mask.Press(K::Backspace));
        return true;
    case Qt::Key_Delete:
        if (!ctrl)
            Apply(m_mask.Press(K::Delete));
        return true;
    case Qt::Key_Escape:
        Apply(m_mask.Press(K::Escape));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Apply(m_mask.Press(K::Enter));
        return true;
    default:
        break;
    }

    const QString text = event->text();
    if (ctrl || text.isEmpty())
        return false;
    // Character by character, a character outside the Basic Multilingual Plane
    // being one (its two UTF-16 halves are not printable on their own).
    for (const char32_t c : text.toUcs4())
        if (!QChar::isPrint(c))
            return false;
    Apply(m_mask.TypeText(text));
    return true;
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!m_mask.IsMasked()) {
        PlainInputMethod(event);
        return;
    }
    // The committed text counts, each character as if typed, after the
    // replacement around the caret (which input methods for Korean, Vietnamese
    // and predictive input send); a composition in progress is not shown
    // inside the pattern.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        Apply(m_mask.InputMethod(event->commitString(), event->replacementStart(), event->replacementLength()));
    event->accept();
}

// ---------------------------------------------------------------------------
// Clipboard

// Pasting reads the clipboard through Platform::ClipboardText(), which waits
// for a clipboard owner that does not answer at most once, for a bounded time.

void TMaskEdit::MaskedPaste()
{
    Apply(m_mask.Paste(Platform::ClipboardText()));
}

void TMaskEdit::MaskedCut()
{
    QString copied;
    const TMaskRules::Result r = m_mask.Cut(&copied);
    if (copied.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(copied);
    Apply(r);
}

void TMaskEdit::MaskedCopy()
{
    const QString copied = m_mask.SelectedText();
    if (copied.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(copied);
}

QMenu* TMaskEdit::CreateContextMenu()
{
    if (!m_mask.IsMasked())
        return PlainContextMenu();

    // The masked field offers only what its mask handles, there is no undo,
    // in the words of the plain field's menu (the toolkit's own).
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    // Only whether text is offered, not the text itself.
    const bool canPasteText = Platform::ClipboardOffersText();
    const bool highlighted = m_mask.SelLength() > 0;
    QAction* cut = menu->addAction(EditMenuText("Cu&t", QKeySequence::Cut), this, [this] { MaskedCut(); });
    cut->setEnabled(highlighted);
    QAction* copy = menu->addAction(EditMenuText("&Copy", QKeySequence::Copy), this, [this] { MaskedCopy(); });
    copy->setEnabled(highlighted);
    QAction* paste = menu->addAction(EditMenuText("&Paste", QKeySequence::Paste), this, [this] { MaskedPaste(); });
    paste->setEnabled(canPasteText && m_mask.SelStart() < m_mask.Length());
    QAction* del = menu->addAction(EditMenuText("Delete"), this,
                                   [this] { Apply(m_mask.Press(TMaskRules::Key::Delete)); });
    del->setEnabled(highlighted);
    menu->addSeparator();
    menu->addAction(EditMenuText("Select All", QKeySequence::SelectAll), this, [this] {
        m_mask.SelectAll();
        ShowState();
    });
    return menu;
}

QString TMaskEdit::EditMenuText(const char* text, QKeySequence::StandardKey key)
{
    // As the line edit's own menu: its translated text, and the key after a tab.
    QString s = QLineEdit::tr(text);
    if (key != QKeySequence::UnknownKey && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        s += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return s;
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // A field the mouse cannot enter offers no menu to the mouse either.
    if (m_dragAutomatic && !hasFocus())
        return;
    if (m_contextMenu)
        m_contextMenu->close();
    // Shown as the line edit shows its own: the menu goes when it closes.
    m_contextMenu = CreateContextMenu();
    m_contextMenu->setAttribute(Qt::WA_DeleteOnClose);
    m_contextMenu->popup(event->globalPos());
}

// ---------------------------------------------------------------------------
// Focus

void TMaskEdit::focusInEvent(QFocusEvent* event)
{
    if (!m_mask.IsMasked()) {
        PlainFocusIn(event);
        return;
    }
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        // Entering from the keyboard highlights the whole text.
        m_mask.Enter();
        m_mask.SelectAll();
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        // Coming back to the field: caret and highlight stay as they were.
        break;
    default:
        // A click (the press that follows places the highlight), or the
        // program's set focus (which has placed it already).
        m_mask.Enter();
        break;
    }
    ShowState();
}

void TMaskEdit::focusOutEvent(QFocusEvent* event)
{
    if (!m_mask.IsMasked()) {
        PlainFocusOut(event);
        return;
    }
    // Leaving runs the completeness check, which the patterns always pass: the
    // text stays and the focus goes. The line edit drops its highlight; the
    // mask keeps its own for a return to the window.
    QLineEdit::focusOutEvent(event);
}

// ---------------------------------------------------------------------------
// Mouse

int TMaskEdit::CharAt(const QPoint& pos)
{
    const int length = static_cast<int>(text().size());
    const int boundary = std::clamp(cursorPositionAt(pos), 0, length);
    // cursorPositionAt gives the nearest boundary between characters; which
    // side of it the point lies on tells the character under it.
    {
        QScopedValueRollback guard(m_updating, true);
        setCursorPosition(boundary);
    }
    const double x = QRectF(cursorRect()).center().x();
    const int index = pos.x() >= x ? boundary : boundary - 1;
    return std::clamp(index, 0, length);
}

void TMaskEdit::mousePressEvent(QMouseEvent* event)
{
    if (m_dragAutomatic) {
        // The press starts a drag and does not reach the field.
        if (event->button() == Qt::LeftButton)
            StartDrag();
        event->accept();
        return;
    }
    if (!m_mask.IsMasked()) {
        PlainMousePress(event);
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const int at = CharAt(event->position().toPoint());
    if (event->modifiers() & Qt::ShiftModifier)
        m_mask.ExtendTo(at);
    else
        m_mask.HighlightAt(at);
    m_selecting = true;
    ShowState();
}

void TMaskEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragAutomatic) {
        // A move without the button means the release went elsewhere.
        if (m_dragging && !(event->buttons() & Qt::LeftButton))
            EndDrag();
        event->accept();
        return;
    }
    if (!m_mask.IsMasked()) {
        PlainMouseMove(event);
        return;
    }
    event->accept();
    if (!m_selecting)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        m_selecting = false;
        return;
    }
    // Dragging over the text highlights from the pressed character to the one
    // under the pointer.
    m_mask.ExtendTo(CharAt(event->position().toPoint()));
    ShowState();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragAutomatic) {
        if (event->button() == Qt::LeftButton)
            EndDrag();
        event->accept();
        return;
    }
    if (!m_mask.IsMasked())
        PlainMouseRelease(event);
    if (event->button() == Qt::LeftButton)
        m_selecting = false;
    event->accept();
}

void TMaskEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_dragAutomatic) {
        if (event->button() == Qt::LeftButton && !m_dragging)
            StartDrag();
        event->accept();
        return;
    }
    if (!m_mask.IsMasked()) {
        PlainMouseDoubleClick(event);
        return;
    }
    // A double click is a second click: the character under the pointer.
    mousePressEvent(event);
}

// ---------------------------------------------------------------------------
// Automatic drag mode

void TMaskEdit::StartDrag()
{
    // A drag whose release never arrived (or was cancelled from outside) ends
    // first, so the pointer is never put up twice.
    if (g_dragOwner && g_dragOwner != this)
        g_dragOwner->EndDrag();
    EndDrag();
    m_dragging = true;
    g_dragOwner = this;
    if (isVisible())
        grabMouse();
    // Nothing in the program accepts a drop: the no-drop pointer over every window.
    QGuiApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
}

void TMaskEdit::EndDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    if (g_dragOwner == this) {
        g_dragOwner = nullptr;
        // Showing a window modally cancels a drag and takes the pointer down
        // itself; only a pointer still up is restored here.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::ForbiddenCursor)
            QGuiApplication::restoreOverrideCursor();
    }
}

// ---------------------------------------------------------------------------
// Other events

void TMaskEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::LocaleChange:
        // New regional settings: displays built from now on use the new date
        // separator; the text shown stays as it is.
        ReadSystemDateSeparator();
        m_mask.SetDateSeparator(SystemDateSeparator());
        break;
    case QEvent::EnabledChange:
        if (!isEnabled())
            EndDrag();
        break;
    default:
        break;
    }
}

void TMaskEdit::hideEvent(QHideEvent* event)
{
    EndDrag();
    m_selecting = false;
    // A menu of the field goes with it, however its window was closed.
    if (m_contextMenu)
        m_contextMenu->close();
    QLineEdit::hideEvent(event);
}
