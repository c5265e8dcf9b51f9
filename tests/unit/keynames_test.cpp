/*
 * Checks the conversions between key codes, key names and typed characters, and between
 * virtual-key codes and Qt keys. Shift states are bit sums: 1 is Shift, 2 Ctrl and 4 Alt, so 7
 * stands for all three. Naming a key also stores its code and shift state in the shared
 * EventState(), which the first test reads back after each call.
 */
#include "window/keynames.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/vkeys.h"
#include "window/eventstate.h"

using namespace kiv;

namespace {

TEST(KeyNames, CodeToName) {
  struct Case {
    int code, shift;
    const char* name;
  } cases[] = {
      {65, 3, "コントロール＋シフト＋A"}, {17, 2, "Ctrl"}, {16, 1, "Shift"}, {91, 0, "91"},
      {110, 0, "Num."}, {97, 0, "Num1"}, {13, 0, "Enter"}, {37, 0, "←"}, {112, 0, "F1"},
      {123, 0, "F12"}, {186, 0, ":"}, {188, 0, ","}, {219, 0, "["}, {226, 0, "_"},
      {83, 7, "コントロール＋オルト＋シフト＋S"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodeToName(c.code, c.shift), QString::fromUtf8(c.name)) << c.code;
    EXPECT_EQ(EventState().InputState.KeyCode, c.code);
    EXPECT_EQ(EventState().InputState.Shift, c.shift);
  }
}

TEST(KeyNames, NameToCode) {
  struct Case {
    const char* name;
    int code, shift;  // code -1: left unchanged
  } cases[] = {
      {"コントロール＋シフト＋A", 65, 3}, {"ctrl+S", 83, 2}, {"CTRL+s", -1, 2}, {"SHIFT+CTRL+A", 67, 1},
      {"コントロール＋S", 83, 2}, {"シフト＋F5", 116, 1}, {"オルト＋A", -1, 0}, {"Num1", 78, 0},
      {"AB", 65, 0}, {"F", 70, 0}, {"enter", -1, 0}, {"Ａ", -1, 0}, {"Enter", 13, 0}, {"↓", 40, 0},
      {"", 0, 0}, {"Fx", 70, 0},
  };
  for (const Case& c : cases) {
    // No case expects a shift of 9, so a call that left it unset would fail. "SHIFT+CTRL+A" gives
    // 67 and 1: Shift is taken off, and the rest is read by its first letter, C.
    int code = -1, shift = 9;
    KeyNameToCode(QString::fromUtf8(c.name), code, shift);
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(shift, c.shift) << c.name;
  }
}

// Characters whose codes are other keys' codes are named by themselves.
TEST(KeyNames, TypedCharacters) {
  EXPECT_EQ(TypedCharName('a'), QStringLiteral("a"));
  EXPECT_EQ(TypedCharName('!'), QStringLiteral("!"));
  EXPECT_EQ(TypedCharName('.'), QStringLiteral("."));
  EXPECT_EQ(TypedCharName(17), QStringLiteral("17"));
  EXPECT_EQ(TypedCharName(','), QStringLiteral("44"));
  EXPECT_EQ(TypedCharName('A'), QStringLiteral("A"));
  EXPECT_EQ(TypedCharName(13), QStringLiteral("Enter"));
  // The double-byte code is above 0x7FFF, so as a qint16 it is negative: 0x82A0 is 33440, held as
  // -32096.
  EXPECT_EQ(TypedCharCode(QChar(u'あ')), qint16(0x82A0));
  EXPECT_EQ(TypedCharText(TypedCharCode(QChar(u'あ'))), QStringLiteral("あ"));
  EXPECT_EQ(TypedCharName(TypedCharCode(QChar(u'ｱ'))), QStringLiteral("ｱ"));
}

TEST(KeyNames, OneTableBothWays) {
  for (int vk : {8, 9, 13, 27, 32, 37, 40, 46, 48, 57, 65, 90, 96, 105, 112, 123, 186, 219}) {
    QString text;
    const int qtKey = QtKeyOfVirtualKey(vk, text);
    ASSERT_NE(qtKey, 0) << vk;
    // Qt has one key value for a digit of the main row and of the keypad; the flag tells 48 from
    // 96.
    EXPECT_EQ(VirtualKeyOfQtKey(qtKey, vk >= 96 && vk <= 111), vk) << vk;
  }
}

}  // namespace
