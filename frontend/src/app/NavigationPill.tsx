import { msg } from "@lingui/core/macro";
import { useLingui } from "@lingui/react";
import { ChartColumn, Clock, History, Settings } from "lucide-react";
import { NavLink, useLocation } from "react-router";
import clsx from "clsx";
import { prepareScreen, preloadScreens } from "./screens";

export const NAV_ITEMS = [
  { to: "/", icon: Clock, label: msg`Timer` },
  { to: "/stats", icon: ChartColumn, label: msg`Stats` },
  { to: "/history", icon: History, label: msg`History` },
  { to: "/settings", icon: Settings, label: msg`Settings` },
] as const;

export function NavigationPill() {
  const { _ } = useLingui();
  const { pathname } = useLocation();
  // Heading for another screen: fetch its code and data while this one leaves.
  const headFor = (to: string) => () => {
    if (to !== pathname) prepareScreen(to);
  };
  return (
    // The pointer on the pill: every screen's code is fetched on the way to one.
    <nav
      className="fixed end-5 top-5 z-20 flex gap-1 rounded-full bg-black/30 p-1 backdrop-blur"
      onPointerEnter={() => void preloadScreens()}
    >
      {NAV_ITEMS.map(({ to, icon: Icon, label }) => (
        <NavLink
          key={to}
          to={to}
          end={to === "/"}
          title={_(label)}
          onPointerEnter={headFor(to)}
          onFocus={headFor(to)}
          onClick={headFor(to)}
          className={({ isActive }) =>
            clsx(
              "flex size-9 items-center justify-center rounded-full transition",
              isActive ? "bg-white text-black" : "text-white/70 hover:bg-white/10",
            )
          }
        >
          <Icon className="size-4" />
        </NavLink>
      ))}
    </nav>
  );
}
