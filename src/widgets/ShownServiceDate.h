#pragma once

#include <QString>

namespace carrivane {

// The service date the window shows beside the Dropbox medium, for the controllers that
// work on it.
class ShownServiceDate {
public:
    virtual ~ShownServiceDate() = default;

    // The heading over the list, with the date ("Datum: 2013-12-25").
    virtual QString dateLabel() const = 0;
    // The service folder chosen in the list, or empty.
    virtual QString selectedServiceFolder() const = 0;
    // The folder the list shows: the date's folder, or a service folder in it.
    virtual QString shownFolder() const = 0;
};

} // namespace carrivane
