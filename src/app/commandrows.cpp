// The command table's rows, joined from every folder that holds commands. The
// order of the rows is behaviour: a verb that is no registered name runs the
// first row whose name it contains.
#include "app/commandrows.h"

#include "commands/archivecmds.h"
#include "commands/datacmds.h"
#include "commands/declare.h"
#include "commands/dllcall.h"
#include "commands/structs.h"
#include "commands/deleteforms.h"
#include "commands/files.h"
#include "commands/download.h"
#include "commands/itemcmds.h"
#include "commands/printing.h"
#include "commands/processcmds.h"
#include "commands/runcmds.h"
#include "commands/save.h"
#include "engine/commands.h"
#include "engine/functions.h"
#include "commands/dialogcmds.h"
#include "commands/sendkeys.h"
#include "commands/windowcmds.h"
#include "media/drawing.h"
#include "media/effectcmds.h"
#include "media/imagecopy.h"
#include "media/overlay.h"
#include "media/player.h"
#include "media/musictext.h"
#include "media/turtle.h"
#include "commands/objectcmds.h"

namespace kiv {

// Fills the command table with one call of R per row, each tying a handler to its comma-separated
// spellings, a count and a list of particles. RegisterCommands empties the table, adds its own 144
// rows and then calls RegisterGraphicCommands for the last 58. One handler may stand in several
// rows, as the kanji and kana spellings of a verb are separate names. A new row whose name
// contains another row's name belongs above that row, or longer verbs built on it reach the
// shorter name first.
static void R(NameTable& t, CommandHandler h, const QString& names, int count, const QString& particles) {
  // The typed parameter h lets the compiler refuse a handler of another signature; after this cast
  // the type is gone, so whoever calls the stored pointer must cast it back to CommandHandler.
  RegisterCommand(t, reinterpret_cast<void*>(h), names, count, particles);
}

// The turtle, picture and effect commands, after the others.
static void RegisterGraphicCommands(NameTable& t) {
  // The numbers at the line ends start again at 1 here, so these are rows 145 to 202 of the whole
  // table.
  R(t, CmdAdvance, "進ま,進め,進む", 1, "");  // 1
  R(t, CmdTurnRight, "右へ", 0, "");  // 2
  R(t, CmdTurnLeft, "左へ", 0, "");  // 3
  R(t, CmdForward, "前へ", 0, "");  // 4
  R(t, CmdBackward, "後ろへ", 0, "");  // 5
  R(t, CmdTree, "枝", 0, "");  // 6
  R(t, CmdCircle, "円", 0, "で,から,して");  // 7
  R(t, CmdLine, "線", 0, "で,から");  // 8
  R(t, CmdRect, "四角形", 0, "で,から,して");  // 9
  // The bare stem 書 catches forms that are not listed: 書く is no registered name but contains 書.
  R(t, CmdWriteText, "書け,書", 1, "");  // 10
  // Must stay above スタンプ: 大きくスタンプする contains both names and would otherwise run CmdStamp.
  R(t, CmdBigStamp, "大きくスタンプ", 0, "");  // 11
  R(t, CmdStamp, "スタンプ", 0, "");  // 12
  R(t, CmdPoint, "点", 0, "");  // 13
  R(t, CmdFill, "塗れ,塗", 0, "");  // 14
  R(t, CmdShowTurtle, "出て", 0, "");  // 15
  R(t, CmdPenUp, "上げ", 1, "");  // 16
  R(t, CmdPenDown, "下げ,下ろ", 1, "");  // 17
  R(t, CmdTransparent, "透過処理", 1, "");  // 18
  R(t, CmdFadeIn, "フェードイン", 1, "");  // 19
  R(t, CmdFadeOut, "フェードアウト", 1, "");  // 20
  R(t, CmdRotate180, "右回転", 1, "");  // 21
  R(t, CmdFlipHorizontal, "左右回転", 1, "");  // 22
  R(t, CmdFlipVertical, "上下回転", 1, "");  // 23
  // The rows of CmdPictureEffect differ in nothing but the name, so the registration gives the
  // handler only the verb to tell one effect from another.
  R(t, CmdPictureEffect, "色反転", 1, "");  // 24
  R(t, CmdPictureEffect, "ネガポジ", 1, "");  // 25
  R(t, CmdPictureEffect, "ストライプイン", 1, "");  // 26
  R(t, CmdPictureEffect, "ストライプアウト", 1, "");  // 27
  R(t, CmdSlideIn, "スライドイン", 1, "");  // 28
  R(t, CmdSlideOut, "スライドアウト", 1, "");  // 29
  R(t, CmdRandomLine, "ランダムライン", 1, "");  // 30
  R(t, CmdRandomDot, "ランダムドット", 1, "");  // 31
  R(t, CmdPictureEffect, "白黒", 1, "");  // 32
  R(t, CmdPictureEffect, "モザイク", 1, "");  // 33
  R(t, CmdPictureEffect, "コントラスト", 1, "");  // 34
  R(t, CmdPictureEffect, "セピア", 1, "");  // 35
  R(t, CmdPictureEffect, "ぼかし,ぼかす,ぼかせ", 1, "");  // 36
  R(t, CmdPictureEffect, "エンボス", 1, "");  // 37
  R(t, CmdPictureEffect, "ソラリゼーション", 1, "");  // 38
  R(t, CmdPictureEffect, "鮮明化", 1, "");  // 39
  R(t, CmdPictureEffect, "合成", 1, "");  // 40
  // 回転 has to follow 右回転, 左右回転 and 上下回転, which all contain it. Placed first, it would send 上下回転する
  // to CmdPictureEffect instead of CmdFlipVertical.
  R(t, CmdPictureEffect, "回転", 1, "");  // 41
  R(t, CmdPictureEffect, "グラデーション", 1, "");  // 42
  // The kana spellings of the drawing verbs start here. すす is a stem, so both すすむ and すすめ contain
  // it.
  R(t, CmdAdvance, "すす", 0, "");  // 43
  R(t, CmdTurnRight, "みぎへ", 0, "");  // 44
  R(t, CmdTurnLeft, "ひだりへ", 0, "");  // 45
  R(t, CmdForward, "まえへ", 0, "");  // 46
  R(t, CmdBackward, "うしろへ", 0, "");  // 47
  R(t, CmdTree, "えだ", 0, "");  // 48
  // えん, せん and しかっけい repeat the particles of 円, 線 and 四角形; a change to one spelling's particles
  // has to be made in the other as well.
  R(t, CmdCircle, "えん", 0, "で,から,して");  // 49
  R(t, CmdLine, "せん", 0, "で,から");  // 50
  R(t, CmdRect, "しかっけい", 0, "で,から,して");  // 51
  // The forms are written out one by one with no shared stem, so a form outside the list, such as
  // かこう, does not match this row.
  R(t, CmdWriteText, "かけ,かき,かく,かいて", 0, "");  // 52
  R(t, CmdBigStamp, "おおきくスタンプ", 0, "");  // 53
  R(t, CmdPoint, "てん", 0, "");  // 54
  R(t, CmdFill, "ぬれ,ぬり", 0, "");  // 55
  R(t, CmdShowTurtle, "でて", 0, "");  // 56
  R(t, CmdPenUp, "あげろ,あげる", 0, "");  // 57
  R(t, CmdPenDown, "さげろ,おろせ,さげる", 0, "");  // 58
}

// Rebuilds the whole table from nothing, so it can be called again on a table that already holds
// rows.
void RegisterCommands(NameTable& t) {
  // Without this a second call would append every row again behind the first set.
  t.clear();
  R(t, CmdDeclare, "宣言", 0, "");  // 1
  // Stands far above コピー, row 73, so that 画像コピーする copies an image and does not run CmdCopy.
  R(t, CmdCopyImage, "画像コピー", 2, "で");  // 2
  R(t, CmdExit, "抜ける,ぬける", 0, "");  // 3
  R(t, CmdShow, "表示", 0, "");  // 4
  // The name stops before the ending, so 繰り返す and 繰り返し both contain it.
  R(t, CmdRepeat, "繰り返", 0, "");  // 5
  R(t, CmdMake, "作れ,作", 0, "");  // 6
  // Before 起動: 起動して待つ contains both names, and in the other order it would launch without reaching
  // CmdLaunchAndWait.
  R(t, CmdLaunchAndWait, "起動して待", 0, "");  // 7
  R(t, CmdLaunch, "起動", 0, "");  // 8
  R(t, CmdWait, "待て", 0, "");  // 9
  R(t, CmdRest, "休憩", 0, "");  // 10
  R(t, CmdChange, "変え", 0, "");  // 11
  R(t, CmdUse, "使う,使", 0, "として");  // 12
  R(t, CmdEnd, "終了", 0, "");  // 13
  R(t, CmdIdle, "待機", 0, "");  // 14
  R(t, CmdJump, "飛べ,飛", 1, "");  // 15
  // Has to precede 保存, row 21, and also 書 among the drawing verbs, since 辞書保存する contains all
  // three.
  R(t, CmdDictSave, "辞書保存", 0, "");  // 16
  R(t, CmdDictInit, "辞書初期化", 0, "");  // 17
  // Above 開, row 24, because 開始する contains that single character too.
  R(t, CmdStart, "開始", 0, "");  // 18
  R(t, CmdSend, "送信", 0, "");  // 19
  // 追加保存する contains 保存 and 追加 as well, so this row goes above both, rows 21 and 25.
  R(t, CmdAppendSave, "追加保存", 0, "");  // 20
  R(t, CmdSave, "保存", 0, "");  // 21
  // Before 選択, which すべて選択する also contains.
  R(t, CmdSelectAll, "すべて選択", 0, "");  // 22
  R(t, CmdSelect, "選択", 0, "");  // 23
  R(t, CmdOpen, "開け,開", 0, "");  // 24
  R(t, CmdAdd, "追加", 0, "");  // 25
  R(t, CmdClose, "閉じる,閉じ", 0, "");  // 26
  R(t, CmdSendKeys, "入力", 0, "");  // 27
  R(t, CmdSendKeys2, "入力２", 0, "");  // 28
  R(t, CmdPrint, "印刷", 0, "");  // 29
  R(t, CmdActivate, "アクティブ", 0, "");  // 30
  R(t, CmdErase, "消せ,消す,消し", 0, "");  // 31
  R(t, CmdCalc, "計算", 0, "");  // 32
  R(t, CmdIncrease, "足せ", 0, "");  // 33
  R(t, CmdDecrease, "引け", 0, "");  // 34
  R(t, CmdCommand, "命令", 2, "");  // 35
  // 閉じない contains 閉じ of row 26 and still comes here, because an exact registered name is taken
  // before the search by containment. 再起動 and 強制終了 rely on the same rule against 起動 and 終了.
  R(t, CmdCancelClose, "閉じない", 0, "");  // 36
  R(t, CmdAbort, "中止", 0, "");  // 37
  R(t, CmdSet, "設定", 0, "");  // 38
  R(t, CmdRunText, "日本語処理", 1, "");  // 39
  R(t, CmdRun, "実行", 1, "");  // 40
  R(t, CmdReference, "参照", 1, "");  // 41
  R(t, CmdCall, "呼び出せ", 0, "");  // 42
  R(t, CmdSort, "並び替え", 0, "");  // 43
  R(t, CmdReport, "報告", 1, "");  // 44
  // Above 検索, row 47, so that パターン検索する is not taken for a plain search.
  R(t, CmdPatternMatch, "パターン検索,パターンマッチ", 0, "");  // 45
  R(t, CmdPatternSubmatch, "パターンサブマッチ", 0, "");  // 46
  R(t, CmdSearch, "検索", 0, "");  // 47
  R(t, CmdReplaceText, "置き換え,置換", 0, "");  // 48
  R(t, CmdSwap, "交換", 0, "");  // 49
  R(t, CmdPut, "入れ", 0, "");  // 50
  R(t, CmdBranch, "分岐", 0, "");  // 51
  R(t, CmdUsePlugin, "利用", 0, "");  // 52
  R(t, CmdRestore, "復元", 0, "");  // 53
  R(t, CmdFocus, "焦点,フォーカス", 0, "");  // 54
  R(t, CmdBringToFront, "最前面", 0, "");  // 55
  R(t, CmdSendToBack, "最背面", 0, "");  // 56
  R(t, CmdRedraw, "再描画", 0, "");  // 57
  R(t, CmdAboutObject, "ついて", 0, "");  // 58
  R(t, CmdAboutObjectEnd, "ついておわり,ついて終わり", 0, "");  // 59
  R(t, CmdPopupMenu, "ポップアップメニュー", 0, "");  // 60
  R(t, CmdStartDrag, "移動開始", 0, "");  // 61
  R(t, CmdInsert, "挿入", 0, "");  // 62
  // しない is contained in many negated verbs, so its place matters: 表示しない meets 表示, row 4, long
  // before it gets here.
  R(t, CmdTopmost, "手前,しない", 0, "");  // 63
  R(t, CmdBack, "戻", 0, "");  // 64
  R(t, CmdEdit, "編集", 0, "");  // 65
  R(t, CmdReboot, "再起動", 0, "");  // 66
  R(t, CmdLogoff, "ログオフ", 0, "");  // 67
  R(t, CmdForceShutdown, "強制終了", 0, "");  // 68
  R(t, CmdStandby, "スタンバイ", 0, "");  // 69
  R(t, CmdHibernate, "休止状態", 0, "");  // 70
  R(t, CmdAssociate, "関連づけ,関連付け", 0, "");  // 71
  R(t, CmdMove, "移動", 0, "");  // 72
  R(t, CmdCopy, "コピー", 0, "");  // 73
  R(t, CmdPaste, "貼り付け", 0, "");  // 74
  R(t, CmdCut, "切り取り", 0, "");  // 75
  R(t, CmdDelete, "削除", 0, "");  // 76
  // Above 変更, the next row, which ファイル属性変更する also contains; swapped, the verb would run CmdRename.
  R(t, CmdSetFileAttributes, "ファイル属性変更", 0, "");  // 77
  R(t, CmdRename, "変更", 0, "");  // 78
  R(t, CmdCompress, "圧縮", 0, "");  // 79
  R(t, CmdExtract, "解凍", 0, "");  // 80
  R(t, CmdDownload, "ダウンロード", 0, "");  // 81
  R(t, CmdUpload, "アップロード", 0, "");  // 82
  R(t, CmdBackup, "バックアップ", 0, "");  // 83
  // Above 再生, or リピート再生する would play through CmdPlay.
  R(t, CmdRepeatPlay, "リピート再生", 1, "");  // 84
  R(t, CmdPlay, "再生", 1, "");  // 85
  // Above 停止, row 88, or 一時停止する would stop instead of pausing.
  R(t, CmdPause, "一時停止", 0, "");  // 86
  R(t, CmdResume, "再開", 0, "");  // 87
  R(t, CmdStop, "停止", 0, "");  // 88
  R(t, CmdPerform, "演奏", 1, "");  // 89
  R(t, CmdClear, "クリア", 0, "");  // 90
  // From here to row 144 the rows are kana spellings of handlers already registered above, except
  // for 隠れ,隠せ. Names are matched as text, so a kanji row does not cover its reading. Each kana row
  // has its own count and particles: 命令 passes 2 and めいれい 0.
  R(t, CmdPut, "いれ", 0, "");  // 91
  R(t, CmdHide, "隠れ,隠せ", 0, "");  // 92
  R(t, CmdShow, "ひょうじ", 0, "");  // 93
  // Above かえ, row 100, which くりかえす contains; reversed, the verb would run CmdChange.
  R(t, CmdRepeat, "くりかえ", 0, "");  // 94
  R(t, CmdMake, "つく", 0, "");  // 95
  R(t, CmdLaunch, "きどう", 0, "");  // 96
  R(t, CmdLaunchAndWait, "きどうしてまて", 0, "");  // 97
  R(t, CmdWait, "まて", 0, "");  // 98
  R(t, CmdRest, "きゅうけい", 0, "");  // 99
  R(t, CmdChange, "かえ", 0, "");  // 100
  R(t, CmdUse, "つかう", 0, "");  // 101
  R(t, CmdEnd, "しゅうりょう", 0, "");  // 102
  R(t, CmdIdle, "たいき", 0, "");  // 103
  R(t, CmdJump, "とべ,とび", 0, "");  // 104
  // Keeps the order of the kanji rows: ついかほぞんする contains both ほぞん and ついか, which follow at rows
  // 106 and 109.
  R(t, CmdAppendSave, "ついかほぞん", 0, "");  // 105
  R(t, CmdSave, "ほぞん", 0, "");  // 106
  R(t, CmdSelect, "せんたく", 0, "");  // 107
  R(t, CmdOpen, "ひらけ,ひら", 0, "");  // 108
  R(t, CmdAdd, "ついか", 0, "");  // 109
  R(t, CmdClose, "とじる,とじ", 0, "");  // 110
  R(t, CmdSendKeys, "にゅうりょく", 0, "");  // 111
  R(t, CmdPrint, "いんさつ", 0, "");  // 112
  R(t, CmdErase, "けせ", 0, "");  // 113
  R(t, CmdCalc, "けいさん", 0, "");  // 114
  R(t, CmdIncrease, "たせ", 0, "");  // 115
  R(t, CmdDecrease, "ひけ", 0, "");  // 116
  R(t, CmdCommand, "めいれい", 0, "");  // 117
  R(t, CmdCancelClose, "とじない", 0, "");  // 118
  R(t, CmdSet, "せってい", 0, "");  // 119
  R(t, CmdDictSave, "じしょほぞん", 0, "");  // 120
  R(t, CmdRunText, "にほんごしょり", 0, "");  // 121
  R(t, CmdDeclare, "せんげん", 0, "");  // 122
  R(t, CmdRun, "じっこう", 0, "");  // 123
  R(t, CmdReference, "さんしょう", 0, "");  // 124
  R(t, CmdFocus, "しょうてん", 0, "");  // 125
  R(t, CmdBringToFront, "さいぜんめん", 0, "");  // 126
  R(t, CmdSendToBack, "さいはいめん", 0, "");  // 127
  R(t, CmdRedraw, "さいびょうが", 0, "");  // 128
  // Above いどう, row 135, so that いどうかいしする starts a drag and is not taken for CmdMove.
  R(t, CmdStartDrag, "いどうかいし", 0, "");  // 129
  R(t, CmdInsert, "そうにゅう", 0, "");  // 130
  R(t, CmdTopmost, "てまえ", 0, "");  // 131
  R(t, CmdReboot, "さいきどう", 0, "");  // 132
  R(t, CmdForceShutdown, "きょうせいしゅうりょう", 0, "");  // 133
  R(t, CmdAssociate, "かんれんづけ", 0, "");  // 134
  R(t, CmdMove, "いどう", 0, "");  // 135
  R(t, CmdDelete, "さくじょ", 0, "");  // 136
  R(t, CmdRename, "へんこう", 0, "");  // 137
  R(t, CmdCompress, "あっしゅく", 0, "");  // 138
  R(t, CmdExtract, "かいとう", 0, "");  // 139
  R(t, CmdPlay, "さいせい", 0, "");  // 140
  R(t, CmdRepeatPlay, "リピートさいせい", 0, "");  // 141
  // Above ていし, which いちじていしする also contains.
  R(t, CmdPause, "いちじていし", 0, "");  // 142
  R(t, CmdStop, "ていし", 0, "");  // 143
  R(t, CmdPerform, "えんそう", 0, "");  // 144
  // Must come last, since several drawing names are very short and sit inside names above: 点 in
  // 焦点, せん in せんたく, えん in えんそう. Called first, it would make せんたくする draw a line.
  RegisterGraphicCommands(t);
}

}  // namespace kiv
