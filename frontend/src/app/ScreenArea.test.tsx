import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, it } from "vitest";
import { MemoryRouter, useLocation } from "react-router";
import { installFakeBackend } from "@/test/fakeBackend";
import { NavigationPill } from "./NavigationPill";
import { ScreenArea } from "./ScreenArea";

// Real timers throughout: the transitions run on jsdom's animation frames.

function Screens() {
  return (
    <>
      <NavigationPill />
      <ScreenArea location={useLocation()} />
    </>
  );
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
