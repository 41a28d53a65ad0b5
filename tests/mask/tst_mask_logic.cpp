// The mask's editing rules, without any widget: each row starts from a fresh
// field with the given mask, runs a script of keys and actions (MaskScript.h)
// and checks the display, the highlight and the beeps.
#include "MaskRules.h"
#include "MaskScript.h"
#include "Masks.h"

#include <QtTest>

// Checks the mask from its smallest piece upward: splitting a mask string into parts, finding a
// locale's date separator, turning stored text into a display and a value, and then whole editing
// scripts. Qt Test runs a slot once for each row of the slot with the same name plus _data, so the
// column names and types there must match what the slot fetches. Rows share no state, because each
// one builds its own object. The last four slots have no rows: they keep one field alive through
// several steps, since they check what it remembers in between.
class TestMaskLogic : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void separatorFromLocale_data();
    void separatorFromLocale();
    void separatorFromFormat_data();
    void separatorFromFormat();
    void display_data();
    void display();
    void editing_data();
    void editing();
    void escapeMemory();
    void clearingLeavesEmptyPatternUntouched();
    void separatorChangeKeepsShownText();
    void pasteLooksOnlyAtWhatFits();
};

// The parts are taken from the tail of the mask, pattern;flag;blank, so a ';' further forward
// stays in the pattern. A flag of 0 turns off saving the literals; an empty, absent or different
// flag leaves it on. A missing blank becomes '_'.
void TestMaskLogic::parse_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("saveLiterals");
    QTest::addColumn<QChar>("blank");

    QTest::newRow("date") << kDate << "99/99/9999" << true << QChar(u'_');
    QTest::newRow("telephone") << kPhone << "(999) 999 - 9999" << true << QChar(u'_');
    QTest::newRow("flag 0, other blank") << "999;0;*" << "999" << false << QChar(u'*');
    QTest::newRow("flag only") << "999;0" << "999" << false << QChar(u'_');
    QTest::newRow("other flag saves") << "99;9" << "99" << true << QChar(u'_');
    QTest::newRow("no parts") << "999" << "999" << true << QChar(u'_');
    QTest::newRow("empty parts") << "99;;" << "99" << true << QChar(u'_');
    QTest::newRow("';' early is a literal") << "9;99999" << "9;99999" << true << QChar(u'_');
    // Only the last two ';' split here: "9;9999" is the pattern, 0 the flag and # the blank.
    QTest::newRow("';' early, parts late") << "9;9999;0;#" << "9;9999" << false << QChar(u'#');
    // The last two ';' are taken as separators around an empty flag and an empty blank, which
    // leaves "9;" as the pattern and both defaults in force.
    QTest::newRow("three ';' in the tail") << "9;;;" << "9;" << true << QChar(u'_');
    QTest::newRow("no pattern") << ";1;_" << "" << true << QChar(u'_');
    QTest::newRow("empty") << "" << "" << true << QChar(u'_');
}

void TestMaskLogic::parse()
{
    QFETCH(QString, mask);
    const TMaskParts parts = TMaskParts::Parse(mask);
    // QTEST fetches the expected value from the named column itself, so only the input needs a
    // QFETCH.
    QTEST(parts.pattern, "pattern");
    QTEST(parts.saveLiterals, "saveLiterals");
    QTEST(parts.blank, "blank");
}

// A QLocale built from a name uses Qt's own locale tables, not the user's settings, so the rows
// give the same result on differently configured machines. They do depend on the date formats in
// those tables.
void TestMaskLogic::separatorFromLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("separator");
    // '/' is the fallback when no separator can be taken from the locale.
    QTest::newRow("C cannot be read") << QLocale::c() << QChar(u'/');
    QTest::newRow("pt_BR") << QLocale(QStringLiteral("pt_BR")) << QChar(u'/');
    QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << QChar(u'.');
    QTest::newRow("nl_NL") << QLocale(QStringLiteral("nl_NL")) << QChar(u'-');
    // The separator shown is a visible character: direction marks before it
    // ("d\u200F/M\u200F/yyyy") are passed over.
    QTest::newRow("ar_EG") << QLocale(QStringLiteral("ar_EG")) << QChar(u'/');
    QTest::newRow("fa_IR") << QLocale(QStringLiteral("fa_IR")) << QChar(u'/');
}

void TestMaskLogic::separatorFromLocale()
{
    QFETCH(QLocale, locale);
    QTEST(TMaskRules::DateSeparatorOf(locale), "separator");
}

void TestMaskLogic::separatorFromFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("right-to-left marks") << QString::fromUtf8("d\u200F/M\u200F/yyyy") << QChar(u'/');
    QTest::newRow("left-to-right mark, dot") << QString::fromUtf8("d\u200E.M\u200E.yyyy") << QChar(u'.');
    QTest::newRow("Arabic letter mark, dash") << QString::fromUtf8("d\u061C-M\u061C-yyyy") << QChar(u'-');
    // Direction marks do not count as a separator, so a format with nothing else between its
    // fields falls back to '/'.
    QTest::newRow("only marks") << QString::fromUtf8("d\u200FM\u200Fyyyy") << QChar(u'/');
    // The quoted x comes before the dot and would be picked if quoted text were not passed over.
    QTest::newRow("quoted text skipped") << "d'x'.M.yyyy" << QChar(u'.');
    QTest::newRow("none") << "dMyyyy" << QChar(u'/');
}

void TestMaskLogic::separatorFromFormat()
{
    QFETCH(QString, format);
    QTEST(TMaskRules::DateSeparatorOfFormat(format), "separator");
}

// The display shows unfilled positions as the blank character, while the value holds spaces there.
// Text given to the field is fitted to the pattern, and the literals shown are the field's own,
// not those of the text.
void TestMaskLogic::display_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("value");

    // The stored initial texts of the person fields give the empty patterns.
    QTest::newRow("date, initial") << kDate << QChar(u'/') << "  /  /    " << "__/__/____" << "  /  /    ";
    QTest::newRow("RG, initial") << kRG << QChar(u'/') << " .   .   " << "_.___.___" << " .   .   ";
    // The literals of this mask are themselves spaces, so an empty value is simply 14 spaces:
    // eleven digit positions and three literals.
    QTest::newRow("CPF, initial") << kCPF << QChar(u'/') << QString(14, u' ') << "___ ___ ___ __"
                                  << "              ";
    QTest::newRow("telephone, initial")
        << kPhone << QChar(u'/') << "(   )     -     " << "(___) ___ - ____" << "(   )     -     ";
    QTest::newRow("telephone, part filled")
        << kPhone << QChar(u'/') << "(119)     -     " << "(119) ___ - ____" << "(119)     -     ";
    QTest::newRow("date, cleared") << kDate << QChar(u'/') << "" << "__/__/____" << "  /  /    ";
    QTest::newRow("date, separator -") << kDate << QChar(u'-') << "" << "__-__-____" << "  -  -    ";
    QTest::newRow("date, value with other separator keeps own")
        << kDate << QChar(u'-') << "25/12/1990" << "25-12-1990" << "25-12-1990";
    // The literals missing from the text are filled in: 2 and 5 take positions 0 and 1, the '/' at
    // 2 uses up no character, and 1 and 2 go to 3 and 4.
    QTest::newRow("date, short text fitted") << kDate << QChar(u'/') << "2512" << "25/12/____" << "25/12/    ";
    // With flag 0 the text has no literals on the way in or out. "1 3" puts 1 at the first digit,
    // leaves the second blank and puts 3 at the third, so the value is the four digit positions "1
    // 3 " without the '/'.
    QTest::newRow("literals not saved") << "99/99;0;_" << QChar(u'/') << "1 3" << "1_/3_" << "1 3 ";
    QTest::newRow("other blank") << "999;1;*" << QChar(u'/') << "" << "***" << "   ";
    // A character outside the Basic Multilingual Plane is one position.
    QTest::newRow("date, value with emoji") << kDate << QChar(u'/') << QString::fromUtf8("\U0001F600" "5/12/1990")
                                            << "_5/12/1990" << " 5/12/1990";
}

// Calls SetText directly instead of running a script, so a failure here points to the fitting of
// text and not to key handling.
void TestMaskLogic::display()
{
    QFETCH(QString, mask);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    TMaskRules m(mask, separator);
    m.SetText(text);
    QTEST(m.Display(), "display");
    QTEST(m.Value(), "value");
    // The display must have one UTF-16 unit per pattern position. The emoji row tests this: its
    // text has 11 units, but its display must have 10.
    QCOMPARE(m.Length(), m.Display().size());
}

// The expected selection follows one rule in all rows: at least one character is highlighted,
// except at the very end of the text, where the length is 0. {Tab} highlights the whole text, and
// {Click:n} highlights the single position n.
void TestMaskLogic::editing_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("clipboard");

    const QChar slash(u'/');
    // A null QString compares equal to an empty one, so this matches the clipboard of a script
    // that cuts nothing.
    const QString none;
    const QString date = QStringLiteral("{Set:25/12/1990}");
    const QString phone = QStringLiteral("{Set:(119) 555 - 1234}");
    // One character outside the Basic Multilingual Plane (two UTF-16 units).
    const QString emoji = QString::fromUtf8("\U0001F600");

    // 1: overwrite, literals skipped, nothing after the end.
    QTest::newRow("1 first digit then next position") << kDate << slash << "{Tab}2" << "2_/__/____" << 1 << 1 << 0 << none;
    QTest::newRow("1 separator skipped") << kDate << slash << "{Tab}25" << "25/__/____" << 3 << 1 << 0 << none;
    QTest::newRow("1 filled, caret at end") << kDate << slash << "{Tab}25121990" << "25/12/1990" << 10 << 0 << 0 << none;
    // Digits typed at the end are dropped without a beep, unlike a refused character within the
    // pattern.
    QTest::newRow("1 typing past the end") << kDate << slash << "{Tab}2512199012" << "25/12/1990" << 10 << 0 << 0 << none;
    QTest::newRow("1 overwrites a digit") << kDate << slash << date + "{Home}3" << "35/12/1990" << 1 << 1 << 0 << none;
    QTest::newRow("1 RG after 1 in second group") << kRG << slash << "{Tab}1" << "1.___.___" << 2 << 1 << 0 << none;

    // 2: a highlight of several characters is blanked first.
    QTest::newRow("2 whole text replaced") << kDate << slash << date + "{Tab}7" << "7_/__/____" << 1 << 1 << 0 << none;
    // The second {S-Right} steps from 4 over the '/' to 6, so the highlight covers 3 to 6, "12/1".
    // Its digits are blanked, giving "25/__/_990", and then 9 goes in at 3.
    QTest::newRow("2 part highlight") << kDate << slash << date + "{Click:3}{S-Right}{S-Right}9" << "25/9_/_990" << 4 << 1 << 0 << none;
    // A highlight of several characters may begin on a literal: it covers 4 to 7, digits 6 and 7
    // are blanked, and 8 goes to the first digit position, 6. A literal highlighted alone would
    // drop the character instead.
    QTest::newRow("2 highlight from a literal") << kPhone << slash << phone + "{Click:4}{S-Right}{S-Right}8"
                                             << "(119) 8_5 - 1234" << 7 << 1 << 0 << none;
    // The blanking stands even though the letter is then refused.
    QTest::newRow("2 refused after blanking") << kDate << slash << date + "{Tab}a" << "__/__/____" << 0 << 1 << 1 << none;
    QTest::newRow("2 emoji refused after blanking") << kDate << slash << date + "{Tab}" + emoji << "__/__/____" << 0 << 1 << 1 << none;

    // 3: refusal, or a jump past the next literal.
    QTest::newRow("3 RG letter refused") << kRG << slash << "{Tab}a" << "_.___.___" << 0 << 1 << 1 << none;
    // After 1 the caret has already passed the first '.', to position 2. The typed '.' therefore
    // matches the next one, at 5, and 2 lands at 6.
    QTest::newRow("3 RG a 1 . 2") << kRG << slash << "{Tab}a1.2" << "1.___.2__" << 7 << 1 << 1 << none;
    QTest::newRow("3 CPF space jumps") << kCPF << slash << "{Tab}12 " << "12_ ___ ___ __" << 4 << 1 << 0 << none;
    QTest::newRow("3 date separator jumps") << kDate << slash << "{Tab}1/" << "1_/__/____" << 3 << 1 << 0 << none;
    // Only the nearest literal ahead of the caret can be jumped to. From position 2 that is ')',
    // so '-' beeps and the caret stays.
    QTest::newRow("3 telephone - in area code") << kPhone << slash << "{Tab}1-" << "(1__) ___ - ____" << 2 << 1 << 1 << none;
    QTest::newRow("3 telephone - in middle") << kPhone << slash << "{Tab}1195-" << "(119) 5__ - ____" << 7 << 1 << 1 << none;
    QTest::newRow("3 telephone - in last group") << kPhone << slash << "{Tab}119555-" << "(119) 555 - ____" << 12 << 1 << 1 << none;
    // A jump lands directly after the matched literal, even when that is another literal: ')' is
    // at 4, so the space at 5 becomes highlighted.
    QTest::newRow("3 ) lands on the space") << kPhone << slash << "{Tab}1)" << "(1__) ___ - ____" << 5 << 1 << 0 << none;
    QTest::newRow("3 literal not next is refused") << kPhone << slash << "{Tab}1 " << "(1__) ___ - ____" << 2 << 1 << 1 << none;
    QTest::newRow("3 separator - : / refused") << kDate << QChar(u'-') << "{Tab}1/" << "1_-__-____" << 1 << 1 << 1 << none;
    QTest::newRow("3 separator - : - jumps") << kDate << QChar(u'-') << "{Tab}1-2" << "1_-2_-____" << 4 << 1 << 0 << none;
    // The two UTF-16 units of the emoji must be handled as one character, or it would beep twice.
    QTest::newRow("3 emoji refused once") << kRG << slash << "{Tab}1" + emoji << "1.___.___" << 2 << 1 << 1 << none;
    // No literal lies ahead of the last group, so the '/' has nothing to match.
    QTest::newRow("3 jump from last group refused") << kDate << slash << "{Tab}1234/" << "12/34/____" << 6 << 1 << 1 << none;

    // 4: a highlighted literal rewrites itself and drops the character.
    QTest::newRow("4 Home then 5") << kPhone << slash << "{Tab}{Home}5" << "(___) ___ - ____" << 1 << 1 << 0 << none;
    QTest::newRow("4 after ) next is dropped") << kPhone << slash << "{Tab}1)7" << "(1__) ___ - ____" << 6 << 1 << 0 << none;
    QTest::newRow("4 space jump lands on -") << kPhone << slash << "{Tab}1195 " << "(119) 5__ - ____" << 10 << 1 << 0 << none;
    // The space jump leaves '-' at 10 highlighted. The 7 is dropped silently, and the caret goes
    // on to the next digit position, 12, passing the space at 11.
    QTest::newRow("4 then dropped again") << kPhone << slash << "{Tab}1195 7" << "(119) 5__ - ____" << 12 << 1 << 0 << none;
    QTest::newRow("4 clicked literal") << kDate << slash << "{Click:2}7" << "__/__/____" << 3 << 1 << 0 << none;

    // 5: Backspace and Delete.
    QTest::newRow("5 BS at first digit") << kDate << slash << date + "{Home}{BS}" << "25/12/1990" << 0 << 1 << 0 << none;
    QTest::newRow("5 BS on the ( ") << kPhone << slash << phone + "{Home}{BS}" << "(119) 555 - 1234" << 0 << 1 << 0 << none;
    // With no digit position before the caret, Backspace does nothing and does not move onto the
    // '('.
    QTest::newRow("5 BS at first digit, telephone") << kPhone << slash << phone + "{Click:1}{BS}" << "(119) 555 - 1234" << 1 << 1 << 0 << none;
    QTest::newRow("5 BS blanks previous") << kDate << slash << "{Tab}123{BS}" << "12/__/____" << 3 << 1 << 0 << none;
    // After "12" the caret is at 3. Backspace passes the '/' at 2 and blanks the digit at 1.
    QTest::newRow("5 BS across a literal") << kDate << slash << "{Tab}12{BS}" << "1_/__/____" << 1 << 1 << 0 << none;
    QTest::newRow("5 BS at the end") << kDate << slash << "{Tab}25121990{BS}" << "25/12/199_" << 9 << 1 << 0 << none;
    // With several characters highlighted, Backspace blanks them and goes to the start of the
    // highlight, without stepping back further.
    QTest::newRow("5 BS whole highlight") << kDate << slash << date + "{Tab}{BS}" << "__/__/____" << 0 << 1 << 0 << none;
    QTest::newRow("5 Del stays") << kDate << slash << date + "{Home}{Del}" << "_5/12/1990" << 0 << 1 << 0 << none;
    QTest::newRow("5 Del on literal") << kDate << slash << date + "{Click:2}{Del}" << "25/12/1990" << 2 << 1 << 0 << none;
    QTest::newRow("5 Del at end") << kDate << slash << date + "{End}{Del}" << "25/12/1990" << 10 << 0 << 0 << none;
    QTest::newRow("5 Del highlight") << kPhone << slash << phone + "{Click:6}{S-End}{Del}" << "(119) ___ - ____" << 6 << 1 << 0 << none;

    // 6: moving and extending.
    QTest::newRow("6 Left skips literal") << kDate << slash << "{Click:3}{Left}" << "__/__/____" << 1 << 1 << 0 << none;
    QTest::newRow("6 Right skips literal") << kDate << slash << "{Click:1}{Right}" << "__/__/____" << 3 << 1 << 0 << none;
    QTest::newRow("6 Right from last digit") << kDate << slash << "{Click:9}{Right}" << "__/__/____" << 10 << 0 << 0 << none;
    QTest::newRow("6 Left at first digit") << kDate << slash << "{Click:0}{Left}" << "__/__/____" << 0 << 1 << 0 << none;
    QTest::newRow("6 Left from end") << kDate << slash << "{End}{Left}" << "__/__/____" << 9 << 1 << 0 << none;
    // The jump put the caret on the space at 5; Left passes the ')' at 4 as well and stops at
    // digit 3.
    QTest::newRow("6 Left from a literal") << kPhone << slash << "{Tab}1){Left}" << "(1__) ___ - ____" << 3 << 1 << 0 << none;
    QTest::newRow("6 Right from Home") << kPhone << slash << "{Home}{Right}" << "(___) ___ - ____" << 1 << 1 << 0 << none;
    QTest::newRow("6 Home") << kPhone << slash << "{Tab}{Home}" << "(___) ___ - ____" << 0 << 1 << 0 << none;
    QTest::newRow("6 End") << kPhone << slash << "{Click:3}{End}" << "(___) ___ - ____" << 16 << 0 << 0 << none;
    QTest::newRow("6 Up Down nothing") << kDate << slash << "{Click:3}{Up}{Down}{S-Up}" << "__/__/____" << 3 << 1 << 0 << none;
    QTest::newRow("6 Shift+Right") << kDate << slash << "{Click:1}{S-Right}" << "__/__/____" << 1 << 3 << 0 << none;
    // The position where the extension began stays highlighted when moving left, so 1 to 3 gives a
    // length of 3.
    QTest::newRow("6 Shift+Left") << kDate << slash << "{Click:3}{S-Left}" << "__/__/____" << 1 << 3 << 0 << none;
    QTest::newRow("6 Shift+Home") << kDate << slash << "{Click:3}{S-Home}" << "__/__/____" << 0 << 4 << 0 << none;
    QTest::newRow("6 Shift+End") << kDate << slash << "{Click:3}{S-End}" << "__/__/____" << 3 << 7 << 0 << none;
    QTest::newRow("6 Shift back to one") << kDate << slash << "{Click:3}{S-Right}{S-Left}" << "__/__/____" << 3 << 1 << 0 << none;
    // An extension begun at the end has no character of its own to keep, so two steps left
    // highlight only positions 8 and 9.
    QTest::newRow("6 Shift+Left from end") << kDate << slash << "{End}{S-Left}{S-Left}" << "__/__/____" << 8 << 2 << 0 << none;
    // A whole highlight has its caret at the end, so Left goes to the last digit and not to the
    // first.
    QTest::newRow("6 Left after whole highlight") << kDate << slash << "{Tab}{Left}" << "__/__/____" << 9 << 1 << 0 << none;
    QTest::newRow("6 drag highlight") << kDate << slash << "{Click:4}{Drag:1}" << "__/__/____" << 1 << 4 << 0 << none;
    QTest::newRow("6 drag past end") << kDate << slash << "{Click:8}{Drag:99}" << "__/__/____" << 8 << 2 << 0 << none;
    QTest::newRow("6 click past end") << kDate << slash << "{Click:42}" << "__/__/____" << 10 << 0 << 0 << none;
    QTest::newRow("6 click before start") << kDate << slash << "{Click:-3}" << "__/__/____" << 0 << 1 << 0 << none;

    // 7: Escape.
    QTest::newRow("7 Esc restores entered text") << kDate << slash << date + "{Tab}7{Esc}" << "25/12/1990" << 1 << 1 << 0 << none;
    QTest::newRow("7 Esc unedited nothing") << kDate << slash << date + "{Click:3}{Esc}" << "25/12/1990" << 3 << 1 << 0 << none;
    // Entering the field again makes the text shown at that moment the one to restore, so Escape
    // brings back the 1. The caret stays where typing left it.
    QTest::newRow("7 Esc to re-entered text") << kDate << slash << "{Tab}1{Tab}2{Esc}" << "1_/__/____" << 1 << 1 << 0 << none;
    // Clearing a filled field also renews the remembered text, so Escape returns to the empty
    // pattern and not to the date.
    QTest::newRow("7 Esc to cleared text") << kDate << slash << date + "{Tab}{Clear}12{Esc}" << "__/__/____" << 3 << 1 << 0 << none;
    QTest::newRow("7 Esc to pasted text") << kDate << slash << "{Tab}{Paste:25121990}{Home}3{Esc}" << "25/12/1990" << 1 << 1 << 0 << none;
    // A paste counts as the new remembered text, so Escape right after it changes nothing.
    QTest::newRow("7 Esc right after paste") << kDate << slash << "{Tab}1{Click:3}{Paste:12}{Esc}" << "1_/12/____" << 6 << 1 << 0 << none;

    // 8: Enter checks, and the patterns always pass.
    QTest::newRow("8 Enter half filled") << kDate << slash << "{Set:1_/__/____}{Click:1}{Enter}" << "1_/__/____" << 1 << 1 << 0 << none;

    // 9: paste and cut.
    QTest::newRow("9 paste digits") << kDate << slash << "{Tab}{Paste:25121990}" << "25/12/1990" << 10 << 0 << 0 << none;
    QTest::newRow("9 paste with separators") << kDate << slash << "{Tab}{Paste:25/12/1990}" << "25/12/1990" << 10 << 0 << 0 << none;
    // A separator that comes early leaves the rest of its group blank: after 1, the '/' skips
    // position 1 and matches at 2, so 2 lands at 3.
    QTest::newRow("9 paste short date") << kDate << slash << "{Tab}{Paste:1/2/1990}" << "1_/2_/1990" << 10 << 0 << 0 << none;
    QTest::newRow("9 paste keeps the rest") << kDate << slash << date + "{Click:3}{Paste:07}" << "25/07/1990" << 6 << 1 << 0 << none;
    QTest::newRow("9 paste too long") << kDate << slash << "{Tab}{Paste:251219901234}" << "25/12/1990" << 10 << 0 << 0 << none;
    QTest::newRow("9 paste accented first") << kDate << slash << "{Tab}{Paste:\u00e925121990}" << "_2/51/2199" << 10 << 0 << 0 << none;
    QTest::newRow("9 paste emoji first") << kDate << slash << "{Tab}{Paste:" + emoji + "25121990}" << "_2/51/2199" << 10 << 0 << 0 << none;
    // The emoji must take one position, 3, and not two, so the 4 after it lands at 4.
    QTest::newRow("9 paste emoji inside") << kRG << slash << "{Tab}{Paste:12" + emoji + "4567}" << "1.2_4.567" << 9 << 0 << 0 << none;
    QTest::newRow("9 paste letters blank") << kDate << slash << "{Tab}{Paste:ab12}" << "__/12/____" << 6 << 1 << 0 << none;
    QTest::newRow("9 paste telephone") << kPhone << slash << "{Tab}{Paste:1195551234}" << "(119) 555 - 1234" << 16 << 0 << 0 << none;
    QTest::newRow("9 paste telephone literals") << kPhone << slash << "{Tab}{Paste:(11) 555 - 1234}" << "(11_) 555 - 1234" << 16 << 0 << 0 << none;
    QTest::newRow("9 paste onto (") << kPhone << slash << "{Home}{Paste:12}" << "(12_) ___ - ____" << 3 << 1 << 0 << none;
    QTest::newRow("9 paste at end") << kDate << slash << "{Tab}25121990{Paste:11}" << "25/12/1990" << 10 << 0 << 0 << none;
    QTest::newRow("9 paste separator -") << kDate << QChar(u'-') << "{Tab}{Paste:25-12-1990}" << "25-12-1990" << 10 << 0 << 0 << none;
    QTest::newRow("9 paste digits, separator -") << kDate << QChar(u'-') << "{Tab}{Paste:25121990}" << "25-12-1990" << 10 << 0 << 0 << none;
    QTest::newRow("9 cut one") << kDate << slash << date + "{Click:1}{Cut}" << "2_/12/1990" << 1 << 1 << 0 << "5";
    // The highlight runs from 0 to 3 and is copied with its '/', but only the digit positions are
    // blanked.
    QTest::newRow("9 cut highlight") << kDate << slash << date + "{Click:0}{S-Right}{S-Right}{Cut}" << "__/_2/1990" << 0 << 1 << 0 << "25/1";
    QTest::newRow("9 cut literal") << kDate << slash << date + "{Click:2}{Cut}" << "25/12/1990" << 2 << 1 << 0 << "/";
    QTest::newRow("9 cut at end") << kDate << slash << date + "{End}{Cut}" << "25/12/1990" << 10 << 0 << 0 << none;
    // The clipboard gets the text as displayed, with '_' and not the spaces of the value.
    QTest::newRow("9 cut blank as shown") << kDate << slash << "{Tab}{Cut}" << "__/__/____" << 0 << 1 << 0 << "__/__/____";

    // An input method's replacement around the caret, within the mask: the
    // stretch counted in digit positions (literals skipped, as by the caret)
    // and blanked, the commit typed from its first digit position.
    QTest::newRow("im commit typed as keys") << kDate << slash << "{Tab}{IM:0,0,25}" << "25/__/____" << 3 << 1 << 0 << none;
    QTest::newRow("im replaces the digit before the caret") << kDate << slash << "{Tab}2{IM:-1,1,7}" << "7_/__/____" << 1 << 1 << 0 << none;
    QTest::newRow("im deletes the two digits before the caret") << kDate << slash << "{Tab}25{IM:-2,2,}" << "__/__/____" << 0 << 1 << 0 << none;
    // The digit positions are 1, 2, 3, 6, 7, 8 and 12 to 15. Two back from 7 is 3, and a length of
    // 2 covers 3 and 6, so the commit writes 8 on both sides of ") ".
    QTest::newRow("im replacement skips literals") << kPhone << slash << phone + "{Click:7}{IM:-2,2,88}" << "(118) 855 - 1234" << 7 << 1 << 0 << none;
    QTest::newRow("im back over a literal") << kDate << slash << "{Tab}2512{IM:-1,1,3}" << "25/13/____" << 6 << 1 << 0 << none;
    QTest::newRow("im deletes after the caret") << kDate << slash << date + "{Click:0}{IM:0,2,}" << "__/12/1990" << 0 << 1 << 0 << none;
    QTest::newRow("im at the end") << kDate << slash << "{Tab}25121990{IM:-1,1,5}" << "25/12/1995" << 10 << 0 << 0 << none;
    QTest::newRow("im blanks a highlight first") << kDate << slash << date + "{Tab}{IM:0,0,3}" << "3_/__/____" << 1 << 1 << 0 << none;
    // The digit is blanked before the commit is typed, so it stays blank when the letter is
    // refused.
    QTest::newRow("im refused character beeps") << kDate << slash << date + "{Click:0}{IM:0,1,a}" << "_5/12/1990" << 0 << 1 << 1 << none;
    // The arguments are the limits of a 32-bit int. Start and length must be held to the pattern:
    // here the stretch becomes the whole text.
    QTest::newRow("im numbers beyond the pattern") << kDate << slash << date + "{Click:3}{IM:-2147483648,2147483647,}"
                                               << "__/__/____" << 0 << 1 << 0 << none;
    // Adding the length to this start would overflow an int. The start is held to the end of the
    // text, where the 9 is dropped without a beep.
    QTest::newRow("im start after the end") << kDate << slash << date + "{Click:0}{IM:2147483647,1,9}" << "25/12/1990" << 10 << 0 << 0 << none;
    QTest::newRow("im empty event") << kDate << slash << "{Tab}2{IM:0,0,}" << "2_/__/____" << 1 << 1 << 0 << none;

    // Clearing.
    QTest::newRow("clear") << kDate << slash << date + "{Click:5}{Clear}" << "__/__/____" << 0 << 1 << 0 << none;
    // The highlight keeps its full length of 10, whereas clearing a filled field reduces it to the
    // first position.
    QTest::newRow("clear empty untouched") << kDate << slash << "{Tab}{Clear}" << "__/__/____" << 0 << 10 << 0 << none;
}

void TestMaskLogic::editing()
{
    QFETCH(QString, mask);
    QFETCH(QChar, separator);
    QFETCH(QString, script);
    TMaskRules m(mask, separator);
    const MaskScriptOutcome out = RunMaskScript(m, script);
    // A script error is checked first, so that it is reported as such and not as a wrong display.
    // Each check leaves the function on failure, so only the first mismatch of a row is shown.
    QVERIFY2(out.error.isEmpty(), qPrintable(out.error));
    QTEST(m.Display(), "display");
    QTEST(m.SelStart(), "selStart");
    QTEST(m.SelLength(), "selLength");
    QTEST(out.beeps, "beeps");
    QTEST(out.clipboard, "clipboard");
}

void TestMaskLogic::escapeMemory()
{
    // Editing marks the field; Escape restores once and unmarks it.
    TMaskRules m(kDate);
    // Setting the text and entering the field are not edits; entering only fixes what Escape will
    // restore.
    RunMaskScript(m, QStringLiteral("{Set:25/12/1990}{Tab}"));
    QVERIFY(!m.Edited());
    // The field keeps its state between scripts, so this Backspace blanks the first digit of the
    // date set above.
    RunMaskScript(m, QStringLiteral("{Click:1}{BS}"));
    QVERIFY(m.Edited());
    RunMaskScript(m, QStringLiteral("{Esc}"));
    QVERIFY(!m.Edited());
    QCOMPARE(m.Display(), QStringLiteral("25/12/1990"));
    // Backspace that changes nothing leaves the field unedited.
    RunMaskScript(m, QStringLiteral("{Home}{BS}"));
    QVERIFY(!m.Edited());
}

void TestMaskLogic::clearingLeavesEmptyPatternUntouched()
{
    // A field showing its empty pattern is not touched by clearing: Escape
    // still returns to the text it had on entering.
    TMaskRules m(kDate);
    RunMaskScript(m, QStringLiteral("{Set:25/12/1990}{Tab}{Del}"));
    QCOMPARE(m.Display(), QStringLiteral("__/__/____"));
    // Delete has already blanked the highlighted date, so there is nothing left to clear. Were the
    // empty pattern remembered at this point, the Escape below could not bring the date back.
    QVERIFY(!m.Clear().changed);
    RunMaskScript(m, QStringLiteral("{Esc}"));
    QCOMPARE(m.Display(), QStringLiteral("25/12/1990"));
}

void TestMaskLogic::separatorChangeKeepsShownText()
{
    TMaskRules m(kDate, QChar(u'/'));
    RunMaskScript(m, QStringLiteral("{Tab}12"));
    // The new separator applies when the pattern is next rebuilt, not to the text on display.
    m.SetDateSeparator(QChar(u'-'));
    QCOMPARE(m.Display(), QStringLiteral("12/__/____"));
    // The shown separator is still the literal to jump over.
    RunMaskScript(m, QStringLiteral("{Click:1}/"));
    QCOMPARE(m.SelStart(), 3);
    // Clearing rebuilds the pattern, and this is where '-' first appears. It works because the
    // field still holds 12; an empty pattern would be left alone.
    m.Clear();
    QCOMPARE(m.Display(), QStringLiteral("__-__-____"));
    QCOMPARE(m.Value(), QStringLiteral("  -  -    "));
}

void TestMaskLogic::pasteLooksOnlyAtWhatFits()
{
    // A paste far longer than the pattern fills the field from the caret and
    // drops the rest; the characters past what fits may be anything.
    TMaskRules m(kPhone);
    // Ten of these eleven digits fill the telephone pattern; the final 9 is the first character
    // that no longer fits, ahead of about a million x.
    QString huge = QStringLiteral("11955512349");
    huge += QString(1 << 20, QChar(u'x'));
    RunMaskScript(m, QStringLiteral("{Tab}"));
    m.Paste(huge);
    QCOMPARE(m.Display(), QStringLiteral("(119) 555 - 1234"));
    QCOMPARE(m.SelLength(), 0);
    QCOMPARE(m.Caret(), m.Length());
}

// Runs the tests without creating an application object, so nothing here may rely on an event
// loop, a widget or the system clipboard.
QTEST_APPLESS_MAIN(TestMaskLogic)
#include "tst_mask_logic.moc"
