import { act, render, screen, waitFor } from "@/test/render";
import userEvent from "@testing-library/user-event";
import { beforeAll, expect, it, vi } from "vitest";
import { MemoryRouter, useLocation } from "react-router";
import { domAnimation, LazyMotion } from "framer-motion";
import { installFakeBackend } from "@/test/fakeBackend";
import { fakeReducedMotion } from "@/test/fakeReducedMotion";
import { quietRenderErrors } from "@/test/quietRenderErrors";
import { NavigationPill } from "./NavigationPill";
import { ScreenArea } from "./ScreenArea";
import { preloadScreens } from "./screens";

// Real timers throughout: the transitions run on jsdom's animation frames.

// As in the app once idle: every screen's code is there, so a switch renders at once.
beforeAll(async () => {
  await preloadScreens();
});

function Screens() {
  return (
    // The engine at once, where the app fetches it after its first frame.
    <LazyMotion features={domAnimation} strict>
      <NavigationPill />
      <ScreenArea location={useLocation()} />
    </LazyMotion>
  );
}

function renderAt(path: string) {
  const user = userEvent.setup();
  render(
    <MemoryRouter initialEntries={[path]}>
      <Screens />
    </MemoryRouter>,
  );
  return user;
}

it("lets the old screen leave before the new one comes, and keeps it on a click of its own entry", async () => {
  const backend = installFakeBackend();
  const user = userEvent.setup();
  render(
    <MemoryRouter initialEntries={["/"]}>
      <Screens />
    </MemoryRouter>,
  );

  await user.click(screen.getByTitle("Stats"));
  expect(screen.getByTitle("Stats")).toHaveClass("bg-white");
  // Mode "wait": the timer screen is still there, on its way out.
  expect(screen.getByRole("timer")).toBeInTheDocument();
  await screen.findByText("Today");
  expect(screen.queryByRole("timer")).toBeNull();
  expect(backend.GetSummary).toHaveBeenCalledOnce();

  await user.click(screen.getByTitle("Stats"));
  expect(screen.getByText("Today")).toBeInTheDocument();
  expect(backend.GetSummary).toHaveBeenCalledOnce();
});

it("reads the statistics afresh on every visit, so a change made in the history shows", async () => {
  const backend = installFakeBackend();
  fakeReducedMotion(true);
  const user = renderAt("/stats");
  await user.click(screen.getByTitle("History"));
  expect(await screen.findByRole("heading", { name: "History" })).toBeInTheDocument();
  await user.click(screen.getByTitle("Stats"));
  await screen.findByText("Today");
  expect(backend.GetSummary).toHaveBeenCalledTimes(2);
  expect(backend.GetContributions).toHaveBeenCalledTimes(2);
  expect(backend.GetLabelTotals).toHaveBeenCalledTimes(2);
});

it("marks a screen as moving while it leaves and while it comes, and not once it is still", async () => {
  installFakeBackend();
  const user = renderAt("/");
  const moving = () => document.querySelector("[data-screen-moving]");
  await waitFor(() => expect(moving()).toBeNull());
  await user.click(screen.getByTitle("Stats"));
  expect(moving()).toContainElement(screen.getByRole("timer")); // leaving
  await screen.findByText("Today");
  expect(moving()).toContainElement(screen.getByText("Today")); // coming
  await waitFor(() => expect(moving()).toBeNull());
});

it("switches screens at once when the desktop asks for less motion, and fades again when it stops", async () => {
  installFakeBackend();
  const motion = fakeReducedMotion(true);
  const user = renderAt("/");
  await user.click(screen.getByTitle("Stats"));
  expect(screen.queryByRole("timer")).toBeNull();
  expect(screen.getByText("Today")).toBeInTheDocument();

  act(() => motion.set(false));
  await user.click(screen.getByTitle("Timer"));
  expect(screen.getByText("Today")).toBeInTheDocument(); // fading out
  await screen.findByRole("timer");
});

it("keeps a screen's render error to that screen: a reload offer, and the other screens still open", async () => {
  installFakeBackend();
  quietRenderErrors();
  // The time of day above the clock fails to format.
  // A getter in the engine, typed as a method.
  const dateFormat = Intl.DateTimeFormat.prototype as { format: unknown };
  vi.spyOn(dateFormat, "format", "get").mockImplementation(() => () => {
    throw new Error("no locale data");
  });
  fakeReducedMotion(true);
  const user = renderAt("/");
  expect(screen.getByRole("alert")).toHaveTextContent("Something went wrong on this screen.");
  expect(screen.getByRole("button", { name: "Reload" })).toBeVisible();
  expect(screen.queryByRole("timer")).toBeNull();

  await user.click(screen.getByTitle("Settings"));
  expect(await screen.findByRole("heading", { name: "Settings" })).toBeInTheDocument();
  expect(screen.queryByRole("alert")).toBeNull();
});
