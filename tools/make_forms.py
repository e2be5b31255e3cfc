#!/usr/bin/env python3
"""Writes the race HUD, home, coin, loading, rating, settings and pause form templates under assets/Game/UI/Form/. Every form is laid
out on the 1080 x 1920 reference canvas, scaled to the screen's width: a taller phone (9:16 up to
9:21) gets a taller canvas, and content anchored to the top or the bottom edge keeps its place; edges that hold content stay clear of the top
120 px and the bottom 80 px. Sprites come from the widget atlas (tools/make_ui_atlas.py).

    tools/make_forms.py               # writes into assets/Game/UI/Form/
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "Game", "UI", "Form")
SPRITES = "Assets/Game/UI/Sprites/"

# Colours: one per judgement, readable apart without colour too (each has its own word and place).
NOT_READY = [0.45, 0.52, 0.62, 1]
GOOD = [1.0, 0.62, 0.1, 1]
PERFECT = [0.2, 0.88, 0.35, 1]
LATE = [0.92, 0.2, 0.18, 1]
WHITE = [1, 1, 1, 1]
INK = [0.05, 0.06, 0.12, 1]
GOLD = [1.0, 0.8, 0.2, 1]


def rect(anchor=(0.5, 0.5), size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5), stretch=None):
    f = {"pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if stretch:
        f["anchorMin"], f["anchorMax"] = list(stretch[0]), list(stretch[1])
    else:
        f["anchorMin"] = f["anchorMax"] = list(anchor)
    return {"type": "RectTransform", "fields": f}


FULL = ((0, 0), (1, 1))


def node(name, rt, *components, children=(), active=True, **extra):
    n = {"name": name, "components": [rt] + list(components)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    n.update(extra)
    return n


def image(color=WHITE, sprite=None, sliced=False, raycast=False, fill=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = SPRITES + sprite + ".sprite"
    if sliced:
        f["type"] = 1
    if fill:
        method, origin, amount = fill
        f.update({"type": 2, "fillMethod": method, "fillOrigin": origin, "fillAmount": amount})
    return {"type": "Image", "fields": f}


def text(value, size, color=WHITE, align=4):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": align,
                                        "horizontalOverflow": 1, "verticalOverflow": 1, "raycastTarget": False}}


def outline(width=4):
    return {"type": "Outline", "fields": {"effectColor": [0.02, 0.02, 0.06, 0.9], "effectDistance": [width, -width]}}


def label(name, value, size, rt, color=WHITE, align=4):
    return node(name, rt, text(value, size, color, align), outline(5 if size >= 64 else 3))


def form(name, logic, children, depth_note):
    root = {
        "name": name,
        "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "fields": {"renderMode": 1}},
            {"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 0}},
            {"type": "GameUIForm"},
            logic,
        ],
        "children": children,
    }
    path = os.path.join(OUT, name + ".prefab")
    with open(path, "w") as f:
        json.dump({"root": root}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(path), "-", depth_note)


def rot_z(degrees):
    h = math.radians(degrees) / 2
    return [0, 0, round(math.sin(h), 6), round(math.cos(h), 6)]


# ---- ControlForm: one invisible graphic over the whole screen takes every touch.
form("ControlForm", {"type": "ControlForm", "fields": {"touchAreaRectTransform": "TouchArea"}},
     [node("TouchArea", rect(stretch=FULL), {"type": "EmptyButton"})], "the touch area")

# ---- HomeForm: title, start prompt, three upgrade buttons along the bottom (thumb reach).
UPGRADES = [("Power", 0, [0.93, 0.33, 0.25, 1], "POWER"), ("Boost", 1, [0.2, 0.6, 0.98, 1], "BOOST"),
            ("Gold", 2, [0.98, 0.72, 0.15, 1], "GOLD")]


def upgrade_button(name, kind, color, title, x):
    fields = {"upgradeButton": name, "upgradeCost": name + "/Price/Cost", "levelShow": name + "/Level",
              "upgradeType": kind, "blackMask": name + "/Mask"}
    return node(name, rect(anchor=(0.5, 0), size=(310, 400), pos=(x, 330), pivot=(0.5, 0)),
                image(color, "Button", sliced=True, raycast=True),
                {"type": "Button", "fields": {"targetGraphic": name}},
                {"type": "UpgradeButton", "fields": fields},
                {"type": "ClickAudioPlayer"},
                children=[
                    label("Title", title, 64, rect(anchor=(0.5, 1), size=(300, 90), pos=(0, -70))),
                    label("Level", "LEVEL 1", 44, rect(anchor=(0.5, 1), size=(300, 60), pos=(0, -150))),
                    node("Price", rect(anchor=(0.5, 0), size=(270, 110), pos=(0, 80)),
                         image([0.05, 0.06, 0.12, 0.55], "Bar", sliced=True),
                         children=[
                             node("CoinIcon", rect(anchor=(0, 0.5), size=(76, 76), pos=(52, 0)),
                                  image(GOLD, "Coin")),
                             label("Cost", "10", 64, rect(anchor=(0.5, 0.5), size=(180, 90), pos=(36, 0))),
                         ]),
                    node("Mask", rect(stretch=FULL), image([0.02, 0.02, 0.05, 0.55], "Button", sliced=True)),
                ])


home_children = [
    label("Title", "GEAR RUSH", 150, rect(anchor=(0.5, 1), size=(1000, 200), pos=(0, -400)), GOLD),
    label("Subtitle", "SHIFT ON THE GREEN", 52, rect(anchor=(0.5, 1), size=(1000, 80), pos=(0, -540))),
    node("StartPrompt", rect(anchor=(0.5, 0.5), size=(820, 200), pos=(0, -120)),
         image([0.05, 0.06, 0.12, 0.45], "Bar", sliced=True),
         children=[label("Label", "TAP TO START", 96, rect(stretch=FULL))]),
]
buttons = [upgrade_button(n, k, c, t, x) for (n, k, c, t), x in zip(UPGRADES, (-340, 0, 340))]
# The gear at the top left, below the notch band, opposite the coin counter.
settings_button = node("Settings", rect(anchor=(0, 1), size=(150, 150), pos=(40, -150), pivot=(0, 1)),
                       image([0.05, 0.06, 0.12, 0.6], "Button", sliced=True, raycast=True),
                       {"type": "Button", "fields": {"targetGraphic": "Settings"}}, {"type": "ClickAudioPlayer"},
                       children=[label("Icon", "\u2699", 100, rect(stretch=FULL))])
form("HomeForm", {"type": "HomeForm", "fields": {"upgradeButtons": [b["name"] for b in buttons],
                                                 "allStaticElements": [b["name"] for b in buttons],
                                                 "settingsButton": "Settings"}},
     home_children + buttons + [settings_button], "the upgrade buttons and the settings gear")

# ---- CoinForm: the counter at the top right, below the notch band; the coin template flies.
form("CoinForm", {"type": "CoinForm", "fields": {"coinCountText": "Counter/Count", "burstCoinTemplate": "FlyingCoin",
                                                 "burstCoinEndPoint": "Counter/CoinIcon",
                                                 "burstDiamondEndPoint": "Counter/CoinIcon"}},
     [node("Counter", rect(anchor=(1, 1), size=(380, 120), pos=(-40, -150), pivot=(1, 1)),
           image([0.05, 0.06, 0.12, 0.6], "Bar", sliced=True),
           children=[node("CoinIcon", rect(anchor=(0, 0.5), size=(100, 100), pos=(62, 0)), image(GOLD, "Coin")),
                     label("Count", "0", 72, rect(anchor=(0.5, 0.5), size=(260, 110), pos=(46, 0)))]),
      node("FlyingCoin", rect(size=(90, 90)), image(GOLD, "Coin"), active=False)],
     "the coin counter")

# ---- StartCountDownForm: the count-down word in the middle of the screen.
form("StartCountDownForm", {"type": "StartCountDownForm"},
     [label("Ready", "READY", 200, rect(size=(1000, 260), pos=(0, 260)), GOLD),
      label("Hint", "SHIFT WHEN THE NEEDLE IS GREEN", 48, rect(size=(1000, 80), pos=(0, 110)))],
     "the count-down")


# ---- BattleForm: the skip button at the top left, below the notch band, away from the gauge.
form("BattleForm", {"type": "BattleForm", "fields": {"restartButton": "Skip"}},
     [node("Skip", rect(anchor=(0, 1), size=(260, 140), pos=(40, -150), pivot=(0, 1)),
           image([0.05, 0.06, 0.12, 0.6], "Button", sliced=True, raycast=True),
           {"type": "Button", "fields": {"targetGraphic": "Skip"}}, {"type": "ClickAudioPlayer"},
           children=[label("Label", "SKIP", 64, rect(stretch=FULL))])],
     "the skip button")


# ---- BoostStageForm: the half-circle gauge in the lower half, the rating pop-ups above it.
def band(name, color, amount):
    # Bands sweep from the right end over the top, the way the pointer turns (z rotation grows
    # counter-clockwise); the later band lies below the earlier ones.
    return node(name, rect(stretch=FULL), image(color, "HalfRing", fill=(3, 1, amount)))


dash_fields = {
    "pointerRoot": "Gauge/Pointer", "earlyShiftArea": "Gauge/Early", "goodShiftAreaEarly": "Gauge/GoodEarly",
    "perfectShiftArea": "Gauge/Perfect", "goodShiftAreaLate": "Gauge/GoodLate", "gearsShow": "Gears",
    "speedShow": "Gauge/Speed", "kmText": "Gauge/Km", "orangeLightImage": "ShiftLight", "dashSpeedLight": "Gauge/SpeedLight",
    "greanLight": SPRITES + "Disc.sprite", "orangeLight": SPRITES + "Ring.sprite", "gaugeRoot": "Gauge",
}
dash_fields = {k: (v if v.startswith(SPRITES) else "Dash/" + v) for k, v in dash_fields.items()}
dash = node("Dash", rect(anchor=(0.5, 0), size=(960, 560), pos=(0, 300), pivot=(0.5, 0)),
            {"type": "DashForm", "fields": dash_fields},
            children=[
                node("Gauge", rect(anchor=(0.5, 0), size=(900, 450), pos=(0, 110), pivot=(0.5, 0)), children=[
                    node("Track", rect(stretch=FULL), image(LATE, "HalfRing")),
                    band("GoodLate", GOOD, 0.8),
                    band("Perfect", PERFECT, 0.55),
                    band("GoodEarly", GOOD, 0.45),
                    band("Early", NOT_READY, 0.3),
                    label("PerfectMark", "PERFECT", 40, rect(anchor=(0.5, 1), size=(300, 60), pos=(0, 40))),
                    node("SpeedLight", rect(anchor=(0.5, 0), size=(340, 200), pos=(0, 90), pivot=(0.5, 0)),
                         image([1, 1, 1, 0.15], "Disc")),
                    label("Speed", "0", 150, rect(anchor=(0.5, 0), size=(400, 170), pos=(0, 190))),
                    label("Km", "KM/H", 44, rect(anchor=(0.5, 0), size=(200, 60), pos=(0, 110))),
                    node("Pointer", rect(anchor=(0.5, 0), size=(0, 0)), children=[
                        node("Needle", rect(size=(40, 430), pos=(0, 0), pivot=(0.5, 0.04)), image(WHITE, "Needle"),
                             outline(3), rotation=rot_z(-90)),
                    ]),
                ]),
                node("ShiftLight", rect(anchor=(0, 1), size=(110, 110), pos=(70, -40)), image(NOT_READY, "Ring")),
                label("Gears", "1/6 GEAR", 64, rect(anchor=(0.5, 0), size=(600, 90), pos=(0, 20))),
            ])


def tip(name, word, color):
    return node(name, rect(size=(620, 150)), image([0.05, 0.06, 0.12, 0.6], "Bar", sliced=True),
                children=[label("Word", word, 96, rect(stretch=FULL), color)], scale=[0, 0, 0])


tips = [tip("Perfect%d" % i, "PERFECT" + ("" if i == 0 else " x%d" % (i + 1)), PERFECT) for i in range(6)]
combo = node("ComboTip", rect(anchor=(0.5, 0.5), size=(700, 200), pos=(0, 60)),
             {"type": "ComboTip", "fields": {"perfectComboTips": ["ComboTip/" + t["name"] for t in tips],
                                              "lateTip": "ComboTip/Late", "goodTip": "ComboTip/Good"}},
             children=tips + [tip("Good", "GOOD", GOOD), tip("Late", "LATE", LATE)])
form("BoostStageForm", {"type": "BoostStageForm", "fields": {"dashBoard": "Dash",
                                                             "allStaticElements": ["Dash", "ComboTip"]}},
     [dash, combo], "the shift gauge")

# ---- NO2Form: the NO2 bar along the bottom.
no2 = node("NO2", rect(anchor=(0.5, 0), size=(860, 90), pos=(0, 260), pivot=(0.5, 0)),
           image([0.05, 0.06, 0.12, 0.6], "Bar", sliced=True),
           {"type": "NO2Element", "fields": {"no2AmountShow": "NO2/Fill"}},
           children=[node("Fill", rect(stretch=((0.02, 0.15), (0.98, 0.85))),
                          image([0.3, 0.85, 1.0, 1], "Bar", fill=(0, 0, 1.0))),
                     label("Label", "NO2", 56, rect(anchor=(0.5, 1), size=(300, 80), pos=(0, 50)))])
form("NO2Form", {"type": "NO2Form", "fields": {"allStaticElements": ["NO2"]}}, [no2], "the NO2 bar")

# ---- HoldForm: the hold prompt of the deceleration stage.
form("HoldForm", {"type": "HoldForm"},
     [node("Ring", rect(size=(300, 300), pos=(0, -300)), image([1, 1, 1, 0.85], "Ring")),
      label("Prompt", "HOLD!", 140, rect(size=(900, 200), pos=(0, -60)), GOLD)], "the hold prompt")

# ---- GuideForm: the first race's hints, switched by the tutorial guide.
form("GuideForm", {"type": "GuideForm", "fields": {"firstShiftGuide": "FirstShift",
                                                   "onEnterDecelerationArea": "EnterWater",
                                                   "shiftBlocker": "ShiftBlocker"}},
     [node("ShiftBlocker", rect(stretch=FULL), image([0, 0, 0, 0.25], raycast=True), active=False),
      node("FirstShift", rect(size=(980, 300), pos=(0, 200)), image([0.05, 0.06, 0.12, 0.7], "Panel", sliced=True),
           children=[label("Text", "NOW! TAP WHILE\nTHE NEEDLE IS GREEN", 64, rect(stretch=FULL), PERFECT)],
           active=False),
      node("EnterWater", rect(size=(980, 300), pos=(0, 200)), image([0.05, 0.06, 0.12, 0.7], "Panel", sliced=True),
           children=[label("Text", "HOLD TO FIRE NO2\nAND SKIM THE WATER", 64, rect(stretch=FULL))],
           active=False)],
     "the tutorial hints")

# ---- LoadingForm: the load percentage in the middle of a dark screen.
form("LoadingForm", {"type": "LoadingForm", "fields": {"progressText": "Progress"}},
     [node("Backdrop", rect(stretch=FULL), image([0.03, 0.04, 0.09, 1], raycast=True)),
      label("Title", "LOADING", 96, rect(size=(1000, 140), pos=(0, 120)), GOLD),
      label("Progress", "00%", 140, rect(size=(600, 180), pos=(0, -60)))],
     "the load percentage")


# ---- AppScoreForm: a centred rating window over a dimmed screen, five stars and two controls.
STAR_OFF = [0.35, 0.38, 0.45, 1]


def control(name, word, color, x):
    # A text the player taps: it takes the pointer itself.
    t = text(word, 64, color)
    t["fields"]["raycastTarget"] = True
    return node(name, rect(anchor=(0.5, 0), size=(340, 130), pos=(x, 70), pivot=(0.5, 0)), t, outline(3))


stars = [node("Star%d" % (i + 1), rect(size=(130, 130), pos=(-300 + 150 * i, 20)),
              image(STAR_OFF, "Star", raycast=True)) for i in range(5)]
form("AppScoreForm", {"type": "AppScoreForm",
                      "fields": {"windowRoot": "Window", "starImages": ["Window/" + s["name"] for s in stars],
                                 "submitText": "Window/Submit", "cancelText": "Window/Cancel",
                                 "deActiveStarColor": STAR_OFF, "activeStarColor": GOLD}},
     [node("Dim", rect(stretch=FULL), image([0, 0, 0, 0.6], raycast=True)),
      node("Window", rect(size=(900, 640)), image([0.1, 0.12, 0.2, 0.95], "Panel", sliced=True),
           children=[label("Title", "ENJOYING GEAR RUSH?", 60, rect(anchor=(0.5, 1), size=(860, 90), pos=(0, -80))),
                     label("Ask", "RATE US", 48, rect(anchor=(0.5, 1), size=(860, 70), pos=(0, -170)))]
           + stars + [control("Cancel", "LATER", WHITE, -200), control("Submit", "SUBMIT", GOLD, 200)])],
     "the rating window")


# ---- EvaluationForm: the result over the stopped race. From the top: the distance with the best
# below it, the reward, the progress bar through the deceleration area; the next-level entrance and
# the collect button sit low, in thumb reach. The scene stays visible through a light dim.
PANEL = [0.05, 0.06, 0.12, 0.72]
distance = node("Distance", rect(anchor=(0.5, 1), size=(960, 400), pos=(0, -310), pivot=(0.5, 1)),
                image(PANEL, "Panel", sliced=True),
                {"type": "DistanceShow", "fields": {"distanceShowText": "Distance/Value", "recordShow": "Distance/Best/Value"}},
                children=[label("Title", "DISTANCE", 56, rect(anchor=(0.5, 1), size=(900, 80), pos=(0, -60))),
                          label("Value", "0m", 180, rect(anchor=(0.5, 0.5), size=(900, 200), pos=(0, 0)), GOLD),
                          node("Best", rect(anchor=(0.5, 0), size=(600, 80), pos=(0, 60)), children=[
                              label("Label", "BEST", 48, rect(anchor=(0.5, 0.5), size=(200, 70), pos=(-110, 0))),
                              label("Value", "0m", 48, rect(anchor=(0.5, 0.5), size=(260, 70), pos=(110, 0)))])])
reward = node("Reward", rect(anchor=(0.5, 1), size=(700, 160), pos=(0, -750), pivot=(0.5, 1)),
              image(PANEL, "Bar", sliced=True),
              {"type": "RewardCoinShow", "fields": {"rewardShow": "Reward/Value"}},
              children=[node("CoinIcon", rect(anchor=(0, 0.5), size=(120, 120), pos=(110, 0)), image(GOLD, "Coin")),
                        label("Value", "0", 120, rect(anchor=(0.5, 0.5), size=(440, 150), pos=(60, 0)), GOLD)])
# The icon travels between the two markers at the bar's ends; the bar fills from the left.
progress = node("Progress", rect(anchor=(0.5, 1), size=(900, 200), pos=(0, -950), pivot=(0.5, 1)),
                {"type": "EvaluationProgress", "fields": {"progressBar": "Progress/Bar/Fill", "carIcon": "Progress/CarIcon",
                                                           "leftMost": "Progress/Bar/Start", "rightMost": "Progress/Bar/End"}},
                children=[node("Bar", rect(anchor=(0.5, 0), size=(860, 60), pos=(0, 20), pivot=(0.5, 0)),
                               image(PANEL, "Bar", sliced=True),
                               children=[node("Fill", rect(stretch=((0.01, 0.15), (0.99, 0.85))),
                                              image(PERFECT, "Bar", fill=(0, 0, 0.0))),
                                         node("Start", rect(anchor=(0, 0.5), size=(0, 0), pos=(20, 0))),
                                         node("End", rect(anchor=(1, 0.5), size=(0, 0), pos=(-20, 0))),
                                         label("Finish", "END", 36, rect(anchor=(1, 1), size=(120, 50), pos=(-40, 40)))]),
                          node("CarIcon", rect(anchor=(0.5, 0), size=(130, 90), pos=(0, 90)), image(WHITE, "CarIcon"))])
next_level = node("NextLevel", rect(anchor=(0.5, 0), size=(900, 330), pos=(0, 430), pivot=(0.5, 0)),
                  image(PANEL, "Panel", sliced=True, raycast=True),
                  {"type": "Button", "fields": {"targetGraphic": "NextLevel"}}, {"type": "ClickAudioPlayer"},
                  {"type": "NextLevel", "fields": {"nextLevelButton": "NextLevel", "levelPreview": "NextLevel/Preview"}},
                  children=[node("Preview", rect(anchor=(0, 0.5), size=(360, 260), pos=(220, 0)),
                                 image([0.35, 0.7, 0.95, 1], "Panel", sliced=True)),
                            label("Label", "NEXT LEVEL", 72, rect(anchor=(1, 0.5), size=(480, 100), pos=(-260, 30))),
                            label("Arrow", ">>", 72, rect(anchor=(1, 0.5), size=(480, 90), pos=(-260, -60)), PERFECT)])
collect = node("Collect", rect(anchor=(0.5, 0), size=(820, 190), pos=(0, 180), pivot=(0.5, 0)),
               image(GOLD, "Button", sliced=True, raycast=True),
               {"type": "Button", "fields": {"targetGraphic": "Collect"}}, {"type": "ClickAudioPlayer"},
               children=[label("Label", "COLLECT", 72, rect(anchor=(0.5, 0.5), size=(400, 100), pos=(-170, 0))),
                         node("CoinIcon", rect(anchor=(0.5, 0.5), size=(100, 100), pos=(110, 0)), image(WHITE, "Coin")),
                         label("Amount", "0", 72, rect(anchor=(0.5, 0.5), size=(220, 100), pos=(270, 0)))])
form("EvaluationForm", {"type": "EvaluationForm",
                        "fields": {"progressShow": "Progress", "dishtanceShow": "Distance", "rewardCoinShow": "Reward",
                                   "nextLevelEntrance": "NextLevel", "rewardButton": "Collect",
                                   "rewardButtonText": "Collect/Amount", "nextLevelForm": "NextLevel",
                                   "allStaticElements": ["Distance", "Reward", "Progress", "NextLevel"]}},
     [node("Dim", rect(stretch=FULL), image([0, 0, 0, 0.35])), distance, reward, progress, next_level, collect],
     "the race result")


# ---- Shared by the settings and pause panels: a dimmed screen and a centred window, buttons that tap.
WINDOW = [0.1, 0.12, 0.2, 0.96]
KEY = [0.2, 0.6, 0.98, 1]


def tap_button(name, path, word, size, pos, color=KEY, anchor=(0.5, 0.5), text_size=72):
    return node(name, rect(anchor=anchor, size=size, pos=pos),
                image(color, "Button", sliced=True, raycast=True),
                {"type": "Button", "fields": {"targetGraphic": path}}, {"type": "ClickAudioPlayer"},
                children=[label("Label", word, text_size, rect(stretch=FULL))])


def dim():
    return node("Dim", rect(stretch=FULL), image([0, 0, 0, 0.6], raycast=True))


# ---- SettingsForm: one row per setting, every control at least 150 x 150, the window within the
# 1720 px between the notch band and the home bar.
ROW_TOP, ROW_STEP = 420, 190


def row_y(i):
    return ROW_TOP - ROW_STEP * i


def row_title(title):
    # Left-aligned along the window's inner edge.
    return label("Title", title, 56, rect(anchor=(0, 0.5), size=(520, 90), pos=(60, 0), pivot=(0, 0.5)), WHITE, align=3)


def stepper(row, title, key, i, bar=False, value="80%"):
    base = "Window/" + row
    children = [row_title(title),
                tap_button("Down", base + "/Down", "-", (150, 150), (80, 0), text_size=96),
                label("Value", value, 64, rect(size=(230, 100), pos=(240, 0))),
                tap_button("Up", base + "/Up", "+", (150, 150), (400, 0), text_size=96)]
    fields = {key + "DownButton": base + "/Down", key + "UpButton": base + "/Up", key + "ValueText": base + "/Value"}
    if bar:
        children.append(node("Bar", rect(size=(540, 16), pos=(240, -78)), image([0.05, 0.06, 0.12, 0.8], "Bar", sliced=True),
                             children=[node("Fill", rect(stretch=FULL), image(GOLD, "Bar", fill=(0, 0, 0.8)))]))
        fields[key + "Bar"] = base + "/Bar/Fill"
    return node(row, rect(size=(900, 170), pos=(-60, row_y(i)))), children, fields


def settings_rows():
    rows, fields = [], {}
    for i, (row, title, key, bar) in enumerate([("Music", "MUSIC", "music", True),
                                                ("Effects", "EFFECTS", "effects", True)]):
        n, children, f = stepper(row, title, key, i, bar)
        n["children"] = children
        rows.append(n)
        fields.update(f)
    for i, (row, title, key, word, width) in enumerate([("Vibration", "VIBRATE ON SHIFT", "vibration", "ON", 300),
                                                        ("Quality", "GRAPHICS", "quality", "AUTO", 380)], start=2):
        base = "Window/" + row
        button = tap_button("Toggle", base + "/Toggle", word, (width, 150), (475 - width / 2, 0), text_size=64)
        n = node(row, rect(size=(900, 170), pos=(-60, row_y(i))),
                 children=[row_title(title), button])
        rows.append(n)
        fields[key + "Button"] = base + "/Toggle"
        fields[key + "ValueText"] = base + "/Toggle/Label"
    n, children, f = stepper("Offset", "SHIFT TIMING", "offset", 4, value="0 MS")
    n["children"] = children + [label("Hint", "ADD TIME IF YOUR SHIFTS FEEL LATE", 40,
                                      rect(size=(900, 60), pos=(60, -115)), [0.75, 0.8, 0.9, 1])]
    rows.append(n)
    fields.update(f)
    return rows, fields


rows, settings_fields = settings_rows()
settings_fields["closeButton"] = "Window/Done"
form("SettingsForm", {"type": "SettingsForm", "fields": settings_fields},
     [dim(),
      node("Window", rect(size=(1000, 1500)), image(WINDOW, "Panel", sliced=True),
           children=[label("Title", "SETTINGS", 110, rect(anchor=(0.5, 1), size=(900, 140), pos=(0, -110)), GOLD)]
           + rows + [tap_button("Done", "Window/Done", "DONE", (460, 170), (0, 95), PERFECT, anchor=(0.5, 0))])],
     "the settings panel")

# ---- PauseForm: resume (the big one, where the thumb is) and quit.
form("PauseForm", {"type": "PauseForm", "fields": {"resumeButton": "Window/Resume", "quitButton": "Window/Quit"}},
     [dim(),
      node("Window", rect(size=(900, 900)), image(WINDOW, "Panel", sliced=True),
           children=[label("Title", "PAUSED", 130, rect(anchor=(0.5, 1), size=(860, 170), pos=(0, -140)), GOLD),
                     tap_button("Resume", "Window/Resume", "RESUME", (640, 220), (0, 20), PERFECT, text_size=96),
                     tap_button("Quit", "Window/Quit", "QUIT", (640, 170), (0, -230), LATE, text_size=72)])],
     "the pause panel")
