// libFuzzer target for the mask logic: the input chooses a mask and a
// separator, then a sequence of keys, characters, pastes, clicks and texts;
// every invariant is checked after each step and a broken one aborts.
#include "MaskRules.h"
#include "MaskInvariants.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kMasks[] = {"99/99/9999;1;_", "9.999.999;1;_", "999 999 999 99;1;_", "(999) 999 - 9999;1;_",
                              "99/99;0;_", "9;9999;1;*", "--99--", "9", "()", ";1;_"};
const char16_t kSeparators[] = {u'/', u'-', u'.', u' '};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    using K = TMaskRules::Key;
    TMaskRules m(QString::fromLatin1(kMasks[data[0] % std::size(kMasks)]), QChar(kSeparators[data[1] % 4]));
    QString literals = m.Display();
    size_t i = 2;
    auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
    auto text = [&]() {
        const size_t n = std::min<size_t>(next(), size - std::min(i, size));
        QString s;
        for (size_t k = 0; k < n; ++k)
            s += QChar(char16_t(next() | (k % 7 == 6 ? 0xD800 : 0)));
        return s;
    };
    while (i < size) {
        const uint8_t op = next();
        switch (op % 11) {
        case 0: m.Type(QChar(char16_t(next()))); break;
        case 1: m.Press(static_cast<K>(next() % 10), op & 0x80); break;
        case 2: m.Paste(text()); break;
        case 3: { QString c; m.Cut(&c); break; }
        case 4: m.HighlightAt(int(next()) - 8); break;
        case 5: m.ExtendTo(int(next()) - 8); break;
        case 6: m.Enter(); m.SelectAll(); break;
        case 7: if (m.SetText(text()).changed) literals = m.EmptyDisplay(); break;
        case 8: if (m.Clear().changed) literals = m.EmptyDisplay(); break;
        case 9: m.SetDateSeparator(QChar(kSeparators[next() % 4])); break;
        case 10: {
            const int start = int(int8_t(next())) * (op & 0x80 ? 0x1000000 : 1);
            const int length = int(int8_t(next())) * (op & 0x40 ? 0x1000000 : 1);
            m.InputMethod(text(), start, length);
            break;
        }
        }
        const QString broken = CheckMaskInvariants(m, literals);
        if (!broken.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(broken));
            std::abort();
        }
    }
    return 0;
}
