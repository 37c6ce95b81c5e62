// Controls that only hold their place: placeholders (which another part of the program
// turns into something else) and decorations. Each has its position, size, label and
// visibility.

#include "platform/UiControlModel.h"

#include <QFrame>

namespace tvui {

namespace {

QWidget *CreateFrame(Control &c, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(c.style == CTRL_DECORATION ? QFrame::Box : QFrame::StyledPanel);
    if (c.style == CTRL_DECORATION)
        frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

}  // namespace

void RegisterPlaceholderControlTypes()
{
    const ControlType types[] = {
        {.name = QStringLiteral("placeholder"), .style = CTRL_PLACEHOLDER, .create = CreateFrame},
        {.name = QStringLiteral("decoration"),
         .style = CTRL_DECORATION,
         .showsLabel = false,
         .create = CreateFrame},
    };
    for (const ControlType &t : types)
        RegisterControlType(t);
}

}  // namespace tvui
