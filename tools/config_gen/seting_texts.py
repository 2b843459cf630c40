"""Texts of the settings window's template and of leaving a run (id, Chinese, English), kept
apart from ui_texts.py; gen_config.py adds them to the text table."""

# Entry name -> the text id of its label on the main page.
ENTRY_NAMES = {
    "Language": 4060,
    "RL_LT": 4061,
    "ViewRate": 4062,
    "Window": 4063,
    "BGM": 4064,
    "SEF": 4065,
    "Input": 4066,
    "Defall": 4067,
}
LANGUAGE_PAGE_TITLE = 4060
KEY_PAGE_TITLE = 4066
WAIT_HINT = 4068
PAGE_HINT = 4069

SETING_TEXTS = [
    (4060, "语言", "Language"),
    (4061, "肩键交换", "Swap shoulder buttons"),
    (4062, "分辨率", "Resolution"),
    (4063, "显示模式", "Display"),
    (4064, "音乐", "Music"),
    (4065, "音效", "Sound effects"),
    (4066, "按键设置", "Keys"),
    (4067, "恢复默认设置", "Restore defaults"),
    (4068, "请按下新的按键…", "Press a new key…"),
    (4069, "方向键选择　左右调整　确认进入　取消返回", "Arrows choose · left and right change · accept enters · cancel goes back"),
    # A floating tip when leaving cannot save: a slot is loading or the scene is changing.
    (50012, "正在读取或切换场景，暂时无法保存", "Cannot save while loading or changing scenes"),
]
