// The registry, settings-file and association forms of 削除. They belong to
// the registry and settings commands; until those are in, each says that the
// command is not available.
#pragma once
#include "engine/commands.h"
#include "engine/core.h"

namespace kiv {

// 「レジストリの「キー」を削除」 (へ/に 完全: the whole tree).
inline void DeleteRegistryForm(StatementRecord& rec) {
  EngineContext none;
  CmdNotAvailable(rec, none);
}
// 「設定ファイルの「セクション」の「キー」を削除」, or the whole section.
inline void DeleteIniForm(StatementRecord& rec) {
  EngineContext none;
  CmdNotAvailable(rec, none);
}
// 「「拡張子」の関連づけを削除」.
inline void DeleteAssociation(StatementRecord& rec) {
  EngineContext none;
  CmdNotAvailable(rec, none);
}

}  // namespace kiv
