/*
 * Awake records the text colours, and SetGray derives its result from those records, never from
 * the current colour, so repeated calls do not drift. Until Awake has run, only images react.
 */
#include "game/ui/widgets/UIGrayHandler.h"

#include "game/ui/UIUtility.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Game::UI {

void UIGrayHandler::Awake() {
    originTextColors.clear();
    // A null text still gets an entry, keeping both lists matched by index.
    for (const auto& text : texts)
        originTextColors.push_back(text ? text->color() : math::Color::white);
}

void UIGrayHandler::SetGray(bool isGray) {
    for (const auto& image : images)
        UIUtility::SetGray(image.get(), isGray);
    for (std::size_t i = 0; i < texts.size() && i < originTextColors.size(); ++i) {
        ui::Text* text = texts[i].get();
        if (!text) continue;
        const math::Color& origin = originTextColors[i];
        if (isGray) {
            // Pure red (1, 0, 0) becomes 0.299 in all three channels.
            const float l = 0.299f * origin.r + 0.587f * origin.g + 0.114f * origin.b;
            text->SetColor(math::Color(l, l, l, origin.a));
        } else {
            text->SetColor(origin);
        }
    }
}

void UIGrayHandler::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("images", images);
    visitor.Field("texts", texts);
}

} // namespace Game::UI
