#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"

#include <string>

namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace ui

// Small behaviours that make the widget gallery scene ("WidgetGallery") move and answer, so every
// widget can be seen working: they are demo glue, not game code.
namespace app::gallery {

// Sweeps its image's fill amount from 0 to 1 and over again, on unscaled time.
class FillSweep final : public engine::Behaviour {
public:
    float period = 3.0f; // seconds per sweep
    void Update() override;
    void Visit(engine::FieldVisitor& v) override;
};

// Counts the clicks of the button on its object into `label`: prefix + count.
class ClickCounter final : public engine::Behaviour {
public:
    engine::Ref<ui::Text> label;
    std::string prefix = "Clicks: ";
    int count = 0;
    void Start() override;
    void Visit(engine::FieldVisitor& v) override;
};

// Writes the pointer events its object receives (through an event trigger) into `label`.
class EventEcho final : public engine::Behaviour {
public:
    engine::Ref<ui::Text> label;
    void Start() override;
    void Visit(engine::FieldVisitor& v) override;
};

// Follows the pointer while dragged.
class DragMover final : public engine::Behaviour, public ui::IBeginDragHandler, public ui::IDragHandler {
public:
    void OnBeginDrag(ui::PointerEventData&) override {}
    void OnDrag(ui::PointerEventData& data) override;
};

// Scrolls `content` vertically inside its own rectangle (a view with a rect mask) when dragged.
class ScrollView final : public engine::Behaviour, public ui::IBeginDragHandler, public ui::IDragHandler {
public:
    engine::Ref<ui::RectTransform> content;
    void OnBeginDrag(ui::PointerEventData&) override {}
    void OnDrag(ui::PointerEventData& data) override;
    void Visit(engine::FieldVisitor& v) override;
};

// Registers these behaviours under their names ("FillSweep", ...).
void RegisterTypes();

} // namespace app::gallery
