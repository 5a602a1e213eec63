/*
 * Tries the plain removal first; the tree removal runs only when that fails.
 */
#include "fileops/tree_removal.h"

#include "platform/platform.h"
#include "view/selection.h"

bool removeSelectedTree() {
    return removeDirectory(selectedName()) == 0 || removeDirectoryTree(selectedName()) == 0;
}
