// 設定 and 関連づけ, and the registry, settings-file and association forms of
// 削除: the registry store, the file named by 設定ファイル and the program's
// own settings.
#pragma once
#include "engine/core.h"

namespace kiv {

void CmdSet(StatementRecord& rec);
void CmdAssociate(StatementRecord& rec);

// 「レジストリの「キー」を削除」 (へ/に 完全: the whole tree).
void DeleteRegistryForm(StatementRecord& rec);
// 「設定ファイルの「セクション」の「キー」を削除」, or the whole section.
void DeleteIniForm(StatementRecord& rec);
// 「「拡張子」の関連づけを削除」: the program identifier's key, not the extension's.
void DeleteAssociation(StatementRecord& rec);

}  // namespace kiv
