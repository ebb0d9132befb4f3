#pragma once

/// The owner of a BonusPopupLayer. It declares nothing the popup calls.
class BonusPopupDelegate {
public:
    virtual ~BonusPopupDelegate() = default;
};
