#include "Controls.h"

#include "Accessible.h"
#include "Errors.h"
#include "Forms.h"

#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

QPixmap TransparentHalf(const QImage& picture, int left)
{
    QImage half = picture.copy(left, 0, 16, 16).convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = half.pixel(0, half.height() - 1);
    for (int y = 0; y < half.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(half.scanLine(y));
        for (int x = 0; x < half.width(); ++x)
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(half);
}

// The caption without its mnemonic marks, and the marked letter.
QChar MnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

QString WithoutMarks(const QString& caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        plain += caption.at(i);
    }
    return plain;
}

} // namespace

TGlyph TGlyph::Load(const QString& name)
{
    // Several buttons show the same picture: it is read once.
    const QString key = QStringLiteral("glyph:") + name;
    TGlyph glyph;
    if (QPixmapCache::find(key + QLatin1String(":normal"), &glyph.m_normal) &&
        QPixmapCache::find(key + QLatin1String(":disabled"), &glyph.m_disabled))
        return glyph;
    const QString path = QStringLiteral(":/pictures/%1.bmp").arg(name);
    QImage picture(path);
    if (picture.isNull() || picture.width() < 32 || picture.height() < 16)
        throw EReadError(QStringLiteral("Picture %1 not found").arg(name));
    glyph.m_normal = TransparentHalf(picture, 0);
    glyph.m_disabled = TransparentHalf(picture, 16);
    QPixmapCache::insert(key + QLatin1String(":normal"), glyph.m_normal);
    QPixmapCache::insert(key + QLatin1String(":disabled"), glyph.m_disabled);
    return glyph;
}

TButtonControl::TButtonControl(QWidget* parent) : QAbstractButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &TButtonControl::Click);
}

void TButtonControl::SetGlyph(const QString& name)
{
    m_glyph = name.isEmpty() ? TGlyph() : TGlyph::Load(name);
    m_glyphName = name;
    update();
}

void TButtonControl::ReleaseAll(QWidget* window)
{
    for (TButtonControl* button : window->findChildren<TButtonControl*>())
        if (button->isDown())
            button->setDown(false);
}

void TButtonControl::Click()
{
    if (auto* form = qobject_cast<TForm*>(window()))
        form->ModalResult = mrNone;
    OnClick(this);
}

TBitBtn::TBitBtn(QWidget* parent) : TButtonControl(parent)
{
    TFormAccessible::Register();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, false);
}

void TBitBtn::SetCaption(const QString& caption)
{
    m_caption = caption;
    m_mnemonic = MnemonicOf(caption);
    // The window presses buttons by their mnemonics itself: the toolkit's own
    // shortcut would move the focus between buttons that share a letter.
    setText(caption);
    setShortcut(QKeySequence());
    update();
}

void TBitBtn::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    option.features = QStyleOptionButton::None;
    p.drawControl(QStyle::CE_PushButtonBevel, option);

    const QString text = WithoutMarks(m_caption);
    const QFontMetrics fm = fontMetrics();
    const QPixmap& image = isEnabled() ? Glyph().Normal() : Glyph().Disabled();
    const int imageWidth = image.isNull() ? 0 : 16;
    const int spacing = image.isNull() || text.isEmpty() ? 0 : 4;
    const int textWidth = fm.horizontalAdvance(text);
    const int shift = isDown() ? 1 : 0;
    int x = (width() - imageWidth - spacing - textWidth) / 2 + shift;
    if (!image.isNull())
        p.drawPixmap(x, (height() - 16) / 2 + shift, image);
    x += imageWidth + spacing;
    const QRect textRect(x, shift, textWidth, height());
    p.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                   m_caption, QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                Qt::MetaModifier));
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape neither presses a button nor closes a window.
        event->accept();
        return;
    }
    TButtonControl::keyPressEvent(event);
}

TSpeedButton::TSpeedButton(QWidget* parent) : TButtonControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state &= ~QStyle::State_HasFocus;
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    const QPixmap& image = isEnabled() ? Glyph().Normal() : Glyph().Disabled();
    if (!image.isNull()) {
        const int shift = isDown() ? 1 : 0;
        p.drawPixmap((width() - 16) / 2 + shift, (height() - 16) / 2 + shift, image);
    }
}

TPanel::TPanel(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);
}

void TPanel::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.button());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (!m_caption.isEmpty()) {
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, m_caption);
    }
}

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const QString& caption)
{
    setText(caption);
}

void TLabel::AdjustBounds()
{
    if (QWidget* parent = parentWidget())
        setBackgroundRole(parent->backgroundRole());
    const QFontMetrics fm = fontMetrics();
    setGeometry(x(), y(), fm.horizontalAdvance(text()), fm.height());
}
