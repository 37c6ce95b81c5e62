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
    if (c.style == CTRL_DECORATION) frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

void RegisterPlaceholderControlTypes()
{
    ControlType t;
    t.create = CreateFrame;

    t.name = QStringLiteral("placeholder");
    t.style = CTRL_PLACEHOLDER;
    RegisterControlType(t);

    t.name = QStringLiteral("decoration");
    t.style = CTRL_DECORATION;
    t.showsLabel = false;
    RegisterControlType(t);
}

} // namespace tvui
