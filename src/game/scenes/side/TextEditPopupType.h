#pragma once

/// What the number or code entry asks for.
enum TextEditPopupType {
    TextEditPopupLevel = 1,
    TextEditPopupMoney = 2,
    Compensation = 3,
};
