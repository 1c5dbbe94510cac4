#pragma once

#include <array>
#include <string_view>

namespace vantora {

class Session;

// Every step is an operation without arguments on the session; a step may run another one.

// Spin cycle and histories
void Button1Click(Session& s);  // "OK": the whole spin cycle
void Button13Click(Session& s); // "13 Labels ausblenden"
void Button16Click(Session& s); // "16 Zähler weiter"
void Button17Click(Session& s); // "17 Focus in Eingabefeld"
void Button18Click(Session& s); // "18 Zahl 1 ermitteln"
void Button8Click(Session& s);  // "8  Permanenzverschiebung"
void Button26Click(Session& s); // "26 Zahl 5 au 0 setzen"
void Button11Click(Session& s); // "11  Permanenzanzeige"
void Button23Click(Session& s); // "23   Edit 1 zurücksetzen"
void Button4Click(Session& s);  // "Reset"

// Bankroll
void Button15Click(Session& s); // "15 Gewinn zurücksetzen"
void Button24Click(Session& s); // "24 Gewinnermittlung"
void Button19Click(Session& s); // "19 Gesamteinsatz errechnen"
void Button20Click(Session& s); // "20 Endsaldo errechnen"
void Button37Click(Session& s); // "37 bei Gewinnzurück auf 5"
void Button36Click(Session& s); // "36 Stop bei 8 Zahlen"
void Button7Click(Session& s);  // "7  Einsatzberechnung"
void Button14Click(Session& s); // "14  Gewinnvorermittlung"

// Games
void Button35Click(Session& s); // "35   Abfrage der Spiele"
void Button39Click(Session& s); // "39  Satzsignal Restanten"
void Button40Click(Session& s); // "40 Restanten setzen"
void Button9Click(Session& s);  // "9  Vergleich der 7 Zahlen"
void Button6Click(Session& s);  // "6   7 er in Satzanzeige"
void Button5Click(Session& s);  // "5 Zwillinge ermitteln"
void Button43Click(Session& s); // "43 Zwillinge setzen"

struct Step
{
    std::string_view name;
    void (*run)(Session&);
};

// The spin cycle: what one coup runs through, in this order.
inline constexpr std::array<Step, 16> SpinCycle{{
    {"15 Gewinn zurücksetzen", Button15Click},
    {"13 Labels ausblenden", Button13Click},
    {"16 Zähler weiter", Button16Click},
    {"17 Focus in Eingabefeld", Button17Click},
    {"18 Zahl 1 ermitteln", Button18Click},
    {"24 Gewinnermittlung", Button24Click},
    {"19 Gesamteinsatz errechnen", Button19Click},
    {"20 Endsaldo errechnen", Button20Click},
    {"37 bei Gewinnzurück auf 5", Button37Click},
    {"36 Stop bei 8 Zahlen", Button36Click},
    {"8  Permanenzverschiebung", Button8Click},
    {"11  Permanenzanzeige", Button11Click},
    {"35   Abfrage der Spiele", Button35Click},
    {"7  Einsatzberechnung", Button7Click},
    {"14  Gewinnvorermittlung", Button14Click},
    {"23   Edit 1 zurücksetzen", Button23Click},
}};

} // namespace vantora
