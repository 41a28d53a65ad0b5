// Reading the clipboard without letting its owner freeze the program for long.
//
// Another program that holds the clipboard is asked for what it offers and for
// the text; one that never answers must not hold the window for longer than one
// bounded wait per paste or context menu. Keys typed meanwhile stay queued and
// are handled afterwards, in order.
//
//   ClipboardX11.cpp | ClipboardOther.cpp
#pragma once

#include <QClipboard>
#include <QString>

namespace Platform {

// Whether the clipboard offers text, without fetching the text.
bool ClipboardOffersText();

// The clipboard's text (or, with QClipboard::Selection, the text highlighted
// last, which the middle button pastes); empty when it offers none or its
// owner does not answer.
QString ClipboardText(QClipboard::Mode mode = QClipboard::Clipboard);

} // namespace Platform
