#pragma once
// The soft deletion that follows the removal of a measurement owner row: once a node, a project-tree
// node or a bill item is marked deleted (IsDel -1), everything that hangs off it is marked too, over
// the whole project, and the detail-quantity rows its lines used are set free.
//
// Order: project trees and stages of deleted nodes; subtrees of deleted project-tree nodes; items of
// deleted project-tree nodes; child items of deleted items; stage rows and detail lines of deleted
// items; annexes of deleted project-tree nodes and nodes; detail-quantity rows of deleted stage rows
// and lines released (IsSel 0, GCGUID, XMGUID and GUIDD emptied). The two tree levels repeat until
// no live row has a deleted parent, or a pass changes nothing. Runs in the caller's project
// transaction; errors propagate.
void RelationDEL();
