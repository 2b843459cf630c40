"""Texts of the title's notes panel: its button, its two sections and their rows, (id, Chinese,
English). The panel shows the rows of each section in id order."""

NOTES_BUTTON = 471001
VERSION_TITLE = 471002
CREDITS_TITLE = 471003
VERSION_ROWS = list(range(471101, 471108))
CREDITS_ROWS = list(range(471201, 471206))

TITLE_NOTES_TEXTS = [
    (NOTES_BUTTON, "公告", "Notes"),
    (VERSION_TITLE, "版本说明", "Version notes"),
    (CREDITS_TITLE, "制作人员", "Credits"),
    (471101, "本版本可以从头到尾游玩：教程、六个区域、首领与轮回。",
     "This version plays from start to end: the tutorial, six areas, the bosses and the cycles."),
    (471102, "新增设置窗口：分辨率、窗口模式、音量、按键与语言。",
     "New settings window: resolution, window mode, volumes, key bindings and language."),
    (471103, "暂停窗口中可以放弃本次挑战、重新开始、回到标题或退出游戏。",
     "From the pause window a run can be abandoned, restarted, left for the title or quit."),
    (471104, "标题画面旁的忍者可以用鼠标或手指拖动旋转。",
     "Drag the ninja beside the title menu with the mouse or a finger to turn it."),
    (471105, "离敌人很近时退出不会保存，窗口会以红字提醒。",
     "Leaving with an enemy close by does not save; the box warns in red."),
    (471106, "存档有六个位置，每个位置记住自己的进度。",
     "There are six save slots, each keeping its own progress."),
    (471107, "尚无手机安装包：触摸操作可以用鼠标代替。",
     "No phone package yet: the mouse stands in for touch."),
    (471201, "游戏设计与程序：ashblade 开发组", "Design and code: the ashblade team"),
    (471202, "美术：由工具生成的占位图", "Art: placeholder images made by our tools"),
    (471203, "音效与音乐：由工具合成的占位音", "Sound and music: placeholder sounds synthesised by our tools"),
    (471204, "引擎：SDL2 与 Box2D 之上的自制引擎层", "Engine: our own layer on SDL2 and Box2D"),
    (471205, "感谢每一位试玩的玩家！", "Thanks to everyone who played it!"),
]
