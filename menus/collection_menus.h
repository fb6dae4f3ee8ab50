// The menus of collection D (view a range, view all, print) and collection R (three fixed
// entries), as states of the navigation loop.
#ifndef WORDVIEW_MENUS_COLLECTION_MENUS_H_
#define WORDVIEW_MENUS_COLLECTION_MENUS_H_

#include "shell/navigation.h"

namespace wordview {

struct Program;

NavigationState CollectionDMenu(Program& program);
NavigationState CollectionRMenu(Program& program);

}  // namespace wordview

#endif  // WORDVIEW_MENUS_COLLECTION_MENUS_H_
