// X11: the clipboard held by another client is read through the toolkit, which
// asks the owner and waits up to 5 s for each answer (a fixed time, not
// configurable). Left to itself, one QClipboard::text() asks an owner that never
// answers for its formats again and again, because an empty answer is not kept:
// 15 s per paste, and as much per context menu. Here each action asks for the
// formats once (an answer is kept by the toolkit until the clipboard changes
// hands) and fetches the text only when text is offered, with one question; and
// an owner that has once left the question unanswered is not asked again while
// it holds the clipboard, which the X server tells at once. An owner that
// changes every few milliseconds therefore costs a paste two waits at most.
//
// Under any other platform plugin of the toolkit (offscreen, Wayland) the
// toolkit's own calls are used as they are.
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace Platform {
namespace {

xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window that now owns the selection (CLIPBOARD or PRIMARY), asked of the
// X server (the owner itself takes no part); XCB_NONE when nobody owns it.
xcb_window_t SelectionOwner(xcb_connection_t* connection, QClipboard::Mode mode)
{
    static xcb_atom_t clipboardAtom = XCB_NONE;
    if (clipboardAtom == XCB_NONE) {
        static constexpr char kName[] = "CLIPBOARD";
        auto* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
        if (reply)
            clipboardAtom = reply->atom;
        std::free(reply);
        if (clipboardAtom == XCB_NONE)
            return XCB_NONE;
    }
    const xcb_atom_t selection = mode == QClipboard::Selection ? xcb_atom_t(XCB_ATOM_PRIMARY) : clipboardAtom;
    auto* reply = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
    std::free(reply);
    return owner;
}

// For each selection, the owner that offered nothing when last asked (it did
// not answer, or had no formats); asked again only once another window holds
// that selection.
xcb_window_t g_silentOwner[2] = {XCB_NONE, XCB_NONE};

// The selection's contents when it offers text, asking its owner at most once.
const QMimeData* OfferedText(QClipboard::Mode mode)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return nullptr;
    xcb_connection_t* connection = Connection();
    if (!connection) {
        const QMimeData* data = clipboard->mimeData(mode);
        return data && data->hasText() ? data : nullptr;
    }
    xcb_window_t& silent = g_silentOwner[mode == QClipboard::Selection ? 1 : 0];
    const xcb_window_t owner = SelectionOwner(connection, mode);
    if (owner == XCB_NONE || owner == silent)
        return nullptr;
    const QMimeData* data = clipboard->mimeData(mode);
    if (!data)
        return nullptr;
    // The one question to the owner: what it offers. The answer is kept, so
    // hasText() and text() do not ask it again.
    if (data->formats().isEmpty()) {
        silent = owner;
        return nullptr;
    }
    silent = XCB_NONE;
    return data->hasText() ? data : nullptr;
}

} // namespace

bool ClipboardOffersText()
{
    return OfferedText(QClipboard::Clipboard) != nullptr;
}

QString ClipboardText(QClipboard::Mode mode)
{
    const QMimeData* data = OfferedText(mode);
    if (!data)
        return {};
    // Text the program itself put there is taken as it is (no question, and
    // no trip through UTF-8).
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const bool own = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    if (!Connection() || own)
        return data->text();
    // One question for the text, in the best of the text formats offered
    // (UTF8_STRING, else STRING or TEXT), handed over as UTF-8. (The
    // toolkit's text() may ask twice: first for the UTF-8 MIME type, then for
    // plain text.)
    return QString::fromUtf8(data->data(QStringLiteral("text/plain")));
}

} // namespace Platform
