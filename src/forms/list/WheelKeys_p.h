#pragma once

// While any standard list form exists, a mouse wheel turn anywhere in the
// application also reaches the widget under it as an arrow key: Down for a
// turn towards the user, Up for one away. The wheel event itself goes on.
namespace WheelKeys {

// One call per list form created and freed; the filter lives while the count is above 0.
void Attach();
void Detach();

} // namespace WheelKeys
