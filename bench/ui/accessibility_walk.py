#!/usr/bin/python3
"""Walks the accessibility tree of a running Quillomat and lists what a screen
reader user would trip over: controls without a name, padded names, menu items
without a mnemonic. Usage: accessibility_walk.py [application name]
(bench/ui/accessibility_check.sh starts the program and calls it.)
Exit status 1 when it found something."""
import sys
import pyatspi

ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
APP = ARGS[0] if ARGS else "Quillomat"
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_PAGE_TAB_LIST,
}
problems = []
seen = {}
menus = []


def path_of(node):
    parts = []
    while node is not None and node.getRole() != pyatspi.ROLE_APPLICATION:
        parts.append("%s[%s]" % (node.getRoleName(), node.name))
        node = node.parent
    return " / ".join(reversed(parts[-4:]))


def keybinding(node):
    try:
        action = node.queryAction()
        return action.getKeyBinding(0) if action.nActions else ""
    except NotImplementedError:
        return ""


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    role = node.getRole()
    name = node.name or ""
    seen[node.getRoleName()] = seen.get(node.getRoleName(), 0) + 1
    states = node.getState()
    showing = states.contains(pyatspi.STATE_SHOWING)
    # Qt's own file dialog has an unnamed frame around its panes; it takes no focus.
    in_file_dialog = role == pyatspi.ROLE_FRAME and node.parent is not None and \
        node.parent.getRole() == pyatspi.ROLE_SPLIT_PANE
    if role in NAMED_ROLES and showing and not name.strip() and not in_file_dialog:
        problems.append("unnamed %s: %s" % (node.getRoleName(), path_of(node)))
    label = name.split("\t")[0]  # a menu item's name ends in its keys after a tab
    if label != label.strip() or "  " in label:
        problems.append("padded name %r: %s" % (name, path_of(node)))
    parent_role = node.parent.getRole() if node.parent is not None else None
    if parent_role in (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU) and role in (
            pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM) and name:
        binding = keybinding(node)
        menus.append("%s %r -> %r" % (node.parent.getRoleName(), name, binding))
        if not binding:
            problems.append("menu item without mnemonic %r" % name)
    for i in range(node.childCount):
        try:
            walk(node.getChildAtIndex(i), depth + 1)
        except Exception as error:  # a child that went meanwhile
            problems.append("child %d of %s: %s" % (i, path_of(node), error))


desktop = pyatspi.Registry.getDesktop(0)
apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
app = next((a for a in apps if a is not None and a.name == APP), None)
if app is None:
    print("no application %r among %r" % (APP, [a.name for a in apps if a]))
    sys.exit(2)
for i in range(app.childCount):
    window = app.getChildAtIndex(i)
    print("window: %s %r" % (window.getRoleName(), window.name))
    walk(window)
if "--menus" in sys.argv:
    for m in menus:
        print("MENU", m)
print("roles:", ", ".join("%s=%d" % kv for kv in sorted(seen.items())))
for p in problems:
    print("PROBLEM", p)
print("%d problem(s)" % len(problems))
sys.exit(1 if problems else 0)
