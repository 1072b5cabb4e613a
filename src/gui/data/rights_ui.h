#pragma once
#include "core/data/session.h"

class QObject;

// What a menu entry, button or right-click entry needs, shown on it: an
// operator who may not use it finds it disabled, its tip naming the role it
// needs.  The operation itself checks the right again (session::require),
// so this only spares the operator a refusal.
namespace rights_ui {

// `entry` (a QAction or a QWidget) needs `right`.  While `apply` keeps
// it disabled, the window's own code enabling it (a mode of its bar)
// does not enable it.
void mark(QObject *entry, session::Right right);
// Disables every marked entry under `root` (and `root` itself) that `s`
// may not use; one it disabled before and `s` may use is enabled again.
void apply(QObject *root, const session::Session &s);

// "관리 권한이 필요합니다": the tip of a disabled entry.
QString needs_text(session::Right right);

}
