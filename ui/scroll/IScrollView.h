#pragma once
// What a window does with either recycling list: set how many entries it has, show or hide it, and lay its
// cells out again from the first entry.

namespace forge {

class IScrollView {
public:
    virtual ~IScrollView() = default;
    virtual int Count() const = 0;
    virtual void SetCount(int count) = 0;
    // Shows or hides the list's object; an unchanged state is not passed on.
    virtual void SetActive(bool active) = 0;
    virtual void RefillCells() = 0;
};

}  // namespace forge
