// What 追加 gives a toolbar, a status bar and a tab strip.
#pragma once
#include <QString>

namespace kiv {

class KivObject;
class KivToolbarObject;
struct ItemAddition;

// "-" adds an empty gap; a caption already used is message 111 and adds nothing;
// a picture that gives no image adds nothing.
void AddToolbarButton(KivToolbarObject* toolbar, const QString& caption, const QString& pictureSpec);

void AddToolbarItem(KivObject* obj, const ItemAddition& a);
void AddStatusPanelItem(KivObject* obj, const ItemAddition& a);
void AddTabItem(KivObject* obj, const ItemAddition& a);

}  // namespace kiv
