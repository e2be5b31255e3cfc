#pragma once

#include "game/ui/widgets/ScrollListEnhancement.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <string>

namespace ui {
class RectTransform;
class Text;
} // namespace ui

namespace Game::UI {
class MoveInAndOutPanel;
class UIGrayHandler;
} // namespace Game::UI

// Demo glue for the game's own widgets in the widget gallery: each wires a widget to a button or a
// label so it can be seen working, and logs what happened (the headless gallery test reads it).
namespace app::gallery {

// Slides `panel` in (or out) when the button on its object is clicked.
class PanelToggle final : public engine::Behaviour {
public:
    engine::Ref<Game::UI::MoveInAndOutPanel> panel;
    bool moveIn = true;
    void Start() override;
    void Visit(engine::FieldVisitor& v) override;
};

// A row of the recycling list: its label and the data index it shows.
class ListRow final : public engine::Behaviour, public Game::UI::ScrollListEnhancement::IItem {
public:
    ListRow() = default;
    ListRow(const ListRow& other) : engine::Behaviour(other), label(other.label) {}
    engine::Ref<ui::Text> label;
    int index = -1;
    ui::RectTransform* RootRectTransform() const override;
    void Visit(engine::FieldVisitor& v) override;
};

// Fills the recycling list on its object with `count` numbered rows; a tap on a row (a
// propagating trigger, so drags still scroll the list) shows its number in `picked`.
class ScrollListDemo final : public engine::Behaviour {
public:
    int count = 1000;
    engine::Ref<ui::Text> picked;
    void Start() override;
    void Visit(engine::FieldVisitor& v) override;
};

// Counts the multi-clicks of the MultiClickInvoker on its object into `label`.
class MultiClickCounter final : public engine::Behaviour {
public:
    engine::Ref<ui::Text> label;
    void Start() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    int fired = 0;
};

// Grays and restores `handler`'s graphics on each click of the button on its object.
class GrayToggle final : public engine::Behaviour {
public:
    engine::Ref<Game::UI::UIGrayHandler> handler;
    void Start() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    bool gray = false;
};

// Registers these behaviours and the game's UI widgets under their names.
void RegisterGameWidgetTypes();

} // namespace app::gallery
