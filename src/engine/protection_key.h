// The stored form of the protection setting: a check digit, the numbers of the
// switches that are on, and one more digit that enters only the check.
#pragma once
#include <QString>
#include <QStringView>
#include <initializer_list>

namespace kiv {

// The check digit over the characters after the first: the sum of each digit
// times its place (1, 2, …), modulo 10; characters that are no digits count
// nothing. It catches a mistyped or cut setting; it is no protection against
// someone who edits the setting on purpose.
int ProtectionCheckDigit(QStringView afterFirst);

// The setting text with the given switches on (0–4) and the closing digit.
QString MakeProtectionSetting(std::initializer_list<int> switchesOn, int lastDigit = 0);

}  // namespace kiv
