// What an owner-drawn menu kept on the original platform is, on Qt, the
// entry's state put on its action: QMenu paints the check, the grey look,
// the icon and shortcut columns itself.
#include <QAction>
#include <QMenu>
#include <QPixmap>

#include "media/icons.h"
#include "menus/menus.h"
#include "window/kivwindow.h"

namespace kiv {

namespace {

// A menu picture as its entry's icon.
QIcon MenuIconOf(const KivPicture& picture) {
  if (picture.IsEmpty()) return QIcon();
  // light grey regions touching the border are see-through
  return QIcon(QPixmap::fromImage(PictureToIcon(picture, 0xBFBFBF, 2)));
}

}  // namespace

void KivMenuEntryObject::Apply() {
  QAction* a = action_;
  if (!a) return;
  if (popup_) popup_->setTitle(Caption);
  else if (!a->isSeparator()) a->setText(Caption);
  // a check mark shows only while Check is on
  a->setCheckable(Check);
  a->setChecked(Check);
  a->setEnabled(Enable);
  a->setVisible(Visible);
  a->setIcon(ShownIcon);
}

void SetMenuItemIcon(KivMenuEntryObject* entry, const KivPicture& picture) {
  if (!entry || entry->hWnd != 0) return;
  entry->ShownIcon = MenuIconOf(picture);
  entry->Apply();
}

void RefreshMenuItems(KivWindow* window) {
  for (KivMenuEntryObject* e : MenuEntries(window)) e->Apply();
}

}  // namespace kiv
